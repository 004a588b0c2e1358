#pragma once

#include <string>
#include <vector>

#include "sweep/sweep_options.h"
#include "tables/adapter.h"

namespace common {

/// What `--sweep ... --dry-run` prints once the sweep has accepted its options: each axis with
/// its values, the replicates, the runs in the sweep and in this shard (its first and last run),
/// and the rows and size of the output, all as `options` (the sweep's options as parsed) say.
/// The rows are reckoned from each run's rounds (steps, the adapter's LengthParameter) and the
/// rows kept (--every, --final); a row's bytes are measured on a sample, the
/// shard's first run cut to its shortest length (one round), so the model never does a whole
/// run here however large the world.
std::string DryRunPlan(const experiment::Adapter& adapter, const experiment::SweepOptions& options);

}  // namespace common
