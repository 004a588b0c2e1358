#pragma once

#include <cstdint>
#include <string>

#include "io/record.h"
#include "sweep/sweep_options.h"
#include "tables/adapter.h"

namespace common::experiment {

/// What a sweep's record says beyond its options: when it started, whether the file holds the
/// whole sweep (or shard), and how many whole runs it holds.
struct SweepOutcome {
    std::string started;  // UTC, ISO 8601
    bool complete = true;
    std::uint64_t runsInFile = 0;
};

/// The record of a sweep's file (a shard's, or the merge of all shards when `merged`): the
/// program, the command it was started with, every parameter (a swept one as its list of
/// values), the sweep's seed, axes, replicates, shard and runs.
Record SweepRecordOf(const Adapter& adapter, const SweepOptions& options, std::uint64_t seed,
                     std::uint64_t runsInSweep, bool merged, const SweepOutcome& outcome);

}  // namespace common::experiment
