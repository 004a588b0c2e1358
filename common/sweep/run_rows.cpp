#include "sweep/run_rows.h"

#include <algorithm>
#include <stdexcept>

namespace common::experiment {

std::string RunRows(Runner& runner, const std::vector<Parameter>& parameters, const SweepPlan& plan,
                    std::uint64_t run, std::string& rows) {
    rows.clear();
    runner.Run(Settings(parameters, plan.Values(run)), plan.Seed(run), rows);
    if (rows.empty()) throw std::runtime_error("run " + std::to_string(run) + " gave no rows");
    if (rows.back() != '\n') rows += '\n';
    const std::string prefix = plan.Prefix(run);
    std::string lines;
    lines.reserve(rows.size() + prefix.size() * static_cast<std::size_t>(
                                                    std::count(rows.begin(), rows.end(), '\n')));
    std::size_t start = 0;
    while (start < rows.size()) {
        const std::size_t end = rows.find('\n', start) + 1;
        lines += prefix;
        lines.append(rows, start, end - start);
        start = end;
    }
    return lines;
}

}  // namespace common::experiment
