#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/invocation.h"
#include "run/row_thinning.h"
#include "tables/adapter.h"

namespace common {

class OutputFile;

/// After a single run without a window (whatever its status): puts each output that the run
/// completed (held by HoldRunOutputs) in place with its record as a pair, the record made from
/// `invocation` (SingleRunRecord; the --stats table's saying which rows `thinning` kept: the
/// run thinned it as it wrote it); an output that failed was left as it was, so every file the
/// run leaves under its name has its own record. Returns 0, or 1 after one line on `err` for
/// each output that could not be put in place.
int FinishRunFiles(const experiment::Adapter& adapter, const cli::Invocation& invocation,
                   std::optional<std::uint64_t> seed, const std::string& started,
                   const RowThinning& thinning, std::ostream& err);

}  // namespace common
