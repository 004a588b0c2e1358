#pragma once

#include <string>
#include <vector>

#include "tables/adapter.h"
#include "run/row_thinning.h"

namespace common {

/// What `--sweep ... --dry-run` prints once the sweep has accepted its options: each axis with
/// its values, the replicates, the runs in the sweep and in this shard (its first and last run),
/// and the rows and size of the output. The rows are reckoned from each run's rounds (steps,
/// the adapter's LengthParameter) and `thinning`; a row's bytes are measured on a sample, the
/// shard's first run cut to its shortest length (one round), so the model never does a whole
/// run here however large the world.
std::string DryRunPlan(const experiment::Adapter& adapter, const std::vector<std::string>& args,
                       const RowThinning& thinning);

}  // namespace common
