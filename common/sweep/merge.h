#pragma once

#include <ostream>

#include "sweep/sweep_options.h"
#include "sweep/sweep_plan.h"
#include "tables/adapter.h"

namespace common::experiment {

/// `--merge SHARD0 SHARD1 ...`: checks that each of the N files given is the whole shard K of N
/// of the sweep the options describe (a regular file; its header; every row of every run of its
/// block in order, each with that run's columns, as many fields as the header, no carriage
/// return and its rounds numbered from 0; no line cut short; and its last run, done again here,
/// byte for byte the same), then writes them to `--out` in shard order with every header after
/// the first dropped: byte for byte the file of the sweep without shards. `--out` is written
/// whole or not at all, and held against a second merge while it is written. Returns the exit
/// status: 0; 2 with one line on `err` when a shard is missing, damaged or of another sweep, or
/// `--out` exists or is being written; 1 when writing failed; 128 + the signal after Ctrl-C or
/// SIGTERM.
int MergeShards(const Adapter& adapter, const SweepPlan& plan, const SweepOptions& options,
                std::ostream& err);

}  // namespace common::experiment
