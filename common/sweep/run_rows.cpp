#include "sweep/run_rows.h"

#include <stdexcept>

namespace common::experiment {

void RunRows(Runner& runner, const std::vector<Parameter>& parameters, const SweepPlan& plan,
             std::uint64_t run, TableRows& rows) {
    rows.Clear();
    runner.Run(Settings(parameters, plan.Values(run)), plan.Seed(run), rows);
    if (rows.Empty()) throw std::runtime_error("run " + std::to_string(run) + " gave no rows");
    for (std::size_t row = 0; row < rows.Size(); ++row)
        if (rows[row].Size() != plan.StatsColumns())
            throw std::runtime_error("run " + std::to_string(run) + " gave a row of " +
                                     std::to_string(rows[row].Size()) +
                                     " values where the table has " +
                                     std::to_string(plan.StatsColumns()) + " columns");
}

void AppendRunLines(const SweepPlan& plan, std::uint64_t run, const TableRows& rows,
                    std::string& out) {
    const std::string prefix = plan.Prefix(run);
    for (std::size_t row = 0; row < rows.Size(); ++row) {
        out += prefix;
        rows.AppendCsv(row, out);
    }
}

}  // namespace common::experiment
