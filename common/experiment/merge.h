#pragma once

#include <ostream>

#include "adapter.h"
#include "sweep_options.h"
#include "sweep_plan.h"

namespace common::experiment {

/// `--merge SHARD0 SHARD1 ...`: checks that each of the N files given is the whole shard K/N of
/// the sweep the options describe (its header, every run of its block in order with that run's
/// parameters and seed, no line cut short, and its last run, done again here, byte for byte the
/// same), then writes them to `--out` in shard order with every header after the first dropped:
/// byte for byte the file of the sweep without shards. Nothing is written unless every shard is
/// whole. Returns the exit status (0, or 2 with one line on `err`).
int MergeShards(const Adapter& adapter, const SweepPlan& plan, const SweepOptions& options,
                std::ostream& err);

}  // namespace common::experiment
