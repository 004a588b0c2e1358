#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/adapter.h"
#include "sweep/sweep_plan.h"

namespace common::experiment {

/// The lines that run `run` of `plan` adds to the sweep's file: each of the runner's rows after
/// the run's own columns. `rows` is the runner's buffer, reused from run to run.
std::string RunRows(Runner& runner, const std::vector<Parameter>& parameters, const SweepPlan& plan,
                    std::uint64_t run, std::string& rows);

}  // namespace common::experiment
