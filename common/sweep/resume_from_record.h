#pragma once

#include <optional>
#include <string>
#include <vector>

#include "io/record.h"
#include "tables/adapter.h"

namespace common {

/// `--sweep --resume FILE [options]`, `--sweep --resume --out FILE [options]`, `--sweep --merge
/// SHARD... --out FILE [options]` and `--sweep --merge --shard-list LIST --out FILE [options]`:
/// the sweep's arguments rebuilt from the record beside FILE (or beside the shards, which must
/// all name one sweep), so nothing needs retyping: the axes, parameters, replicates, seed, shard
/// and rows kept (--every, --final) all come from the record. Options that are given must agree
/// with the record; those each invocation chooses anew (--jobs, --out of a merge, --overwrite,
/// --summary, --plot, --plot-measure, --dry-run) are passed on.
struct RebuiltSweep {
    std::vector<std::string> args;     // the sweep's arguments, after `--sweep`
    std::vector<std::string> command;  // the whole command line for the new file's record
    /// The experiment file the record names (--experiment), which the new record names again.
    std::optional<Record::ExperimentSource> experiment;
};

/// The sweep's arguments, as `record` (a sweep's) gives them: its axes, every parameter that is
/// not at its default (with `everyParameter`, every parameter), the replicates, the seed, the
/// rows kept, the groups of measures and, with `withShard`, the shard. Taken from the record's
/// fields rather than its command, so that nothing typed is needed again.
std::vector<std::string> SweepArgsOf(const experiment::Adapter& adapter, const Record& record,
                                     bool withShard, bool everyParameter = false);

/// Nothing when `args` use none of these forms, or when no record is there and the options give
/// the sweep with its --seed (the sweep then reads them as they are); else the rebuilt sweep, or
/// `error` holding one line (bad input, status 2).
std::optional<RebuiltSweep> RebuildFromRecord(const experiment::Adapter& adapter,
                                              const std::vector<std::string>& args,
                                              const std::vector<std::string>& command,
                                              std::string& error);

}  // namespace common
