#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tables/adapter.h"
#include "run/row_thinning.h"

namespace common {

class OutputFile;

/// The files a single run without a window wrote, as its command line names them: --stats,
/// --picture, --trajectory and --movie.
std::vector<std::string> RunFilesNamed(const std::vector<std::string>& command);

/// The value of `--stats` on `command`, or empty.
std::string StatsFileNamed(const std::vector<std::string>& command);

/// After a single run without a window (whatever its status): puts each output that the run
/// completed (held by HoldRunOutputs) in place with its record as a pair (the --stats table's saying which
/// rows `thinning` kept: the run thinned it as it wrote it); an output that failed was left as it was, so every file the run
/// leaves under its name has its own record. Returns 0, or 1 after one line on `err` for each
/// output that could not be put in place.
int FinishRunFiles(const experiment::Adapter& adapter, const std::vector<std::string>& command,
                   std::optional<std::uint64_t> seed, const std::string& started,
                   const RowThinning& thinning, std::ostream& err);

}  // namespace common
