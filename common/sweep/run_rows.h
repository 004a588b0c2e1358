#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/table_rows.h"
#include "sweep/sweep_plan.h"
#include "tables/adapter.h"

namespace common::experiment {

/// Run `run` of `plan` on `runner`: its stats rows, as values, in `rows` (emptied first; its
/// buffers reused from run to run). Throws std::runtime_error when the run gives no row or a row
/// whose cells are not one for each of the plan's stats columns.
void RunRows(Runner& runner, const std::vector<Parameter>& parameters, const SweepPlan& plan,
             std::uint64_t run, TableRows& rows);

/// The lines that run `run`'s `rows` add to the sweep's file, appended to `out`: each row after
/// the run's own columns (SweepPlan::Prefix), as CSV.
void AppendRunLines(const SweepPlan& plan, std::uint64_t run, const TableRows& rows,
                    std::string& out);

}  // namespace common::experiment
