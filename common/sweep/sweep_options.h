#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/row_thinning.h"
#include "tables/parameter.h"

namespace common::experiment {

/// A parameter made an axis with `--vary NAME=V1,V2,...`, its values in canonical form.
struct Axis {
    std::size_t parameter = 0;  // index in the adapter's parameters
    std::vector<std::string> values;
};

/// The command line of a sweep (everything after `--sweep`) and of a merge of its shards.
struct SweepOptions {
    std::vector<std::string> values;  // per parameter: fixed by `--NAME VALUE`, else its initial
    std::vector<Axis> axes;           // the first is the outermost
    std::uint64_t replicates = 1;
    std::optional<std::uint64_t> seed;
    unsigned jobs = 0;  // 0: every core the process may use
    std::string out;    // "-": standard output
    std::uint64_t shard = 0;
    std::uint64_t shards = 1;
    bool shardGiven = false;  // --shard K/N given, even 0/1
    /// --every N and --final: the rows each run keeps (read as the single run reads them).
    RowThinning thinning;
    bool resume = false;
    bool overwrite = false;  // --overwrite: an existing --out (and a merge's) is replaced
    bool merge = false;
    std::vector<std::string> shardFiles;  // with --merge: the shards' files in shard order
                                          // (given, or read from --shard-list FILE)
    bool dryRun = false;                  // check the options and say how many runs, run nothing
    bool help = false;
};

/// Reads a sweep's options (with the run's command-line parser, common::CommandLine), checking
/// everything that can be checked before a run: names, values and their ranges, lists, --shard,
/// an option given twice, a file option followed by an option, and the options that belong
/// together. Returns nothing when the sweep should go on, or the status to exit with: 0 after
/// --help (its text on `out`), 2 after bad input (one line on `err`).
std::optional<int> ParseSweepOptions(std::string_view program,
                                     const std::vector<Parameter>& parameters,
                                     const std::vector<std::string>& args, SweepOptions& options,
                                     std::ostream& out, std::ostream& err);

/// Reads the shards' files of `--shard-list LIST`, one a line, onto `files`. Returns one line
/// when the list cannot be read or has an empty line or a carriage return; else empty.
std::string ReadShardList(const std::string& path, std::vector<std::string>& files);

/// The number of runs the options describe: the product of the axes' sizes and the replicates,
/// or nothing when it exceeds what a run number holds.
std::optional<std::uint64_t> CountRuns(const SweepOptions& options);

/// The options that only a sweep takes, with their dashes: "--vary", "--replicates", ... (and
/// the report's "--summary", "--plot", "--plot-measure"); a run without --sweep first refuses
/// them saying that --sweep must come first.
const std::vector<std::string>& SweepOnlyOptions();

/// What `--help` shows after `--sweep`.
std::string SweepUsage(std::string_view program, const std::vector<Parameter>& parameters);

}  // namespace common::experiment
