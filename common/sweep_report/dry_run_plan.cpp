#include "dry_run_plan.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "sweep_plan.h"

namespace common {
namespace {

// Divides by 1000 until the number is below 1000 or the unit is TB: 1234567 becomes 1.234567 after
// two steps and prints as "1.2 MB". Plain bytes get no decimal.
std::string Human(double bytes) {
    const char* const units[] = {"bytes", "kB", "MB", "GB", "TB"};
    int unit = 0;
    while (bytes >= 1000 && unit < 4) {
        bytes /= 1000;
        ++unit;
    }
    char text[48];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
    return text;
}

/// A whole number as the sweep read it, or `otherwise` (never an exception).
std::uint64_t Count(std::string_view text, std::uint64_t otherwise) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : otherwise;
}

}  // namespace

std::string DryRunPlan(const experiment::Adapter& adapter, const std::vector<std::string>& args,
                       const RowThinning& thinning) {
    const auto& parameters = adapter.Parameters();
    std::vector<std::string> values;
    for (const auto& parameter : parameters) values.push_back(parameter.initial);
    std::vector<std::pair<std::size_t, std::vector<std::string>>> axes;
    std::uint64_t replicates = 1, shard = 0, shards = 1;
    std::string error;
    // The sweep has accepted these arguments already; this reads what the plan shows.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        if (!name.starts_with("--")) continue;
        if (const std::size_t equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            value = args[i + 1];
        }
        if (name == "--replicates") replicates = Count(value, 1);
        if (name == "--shard" && value.find('/') != std::string::npos) {
            shard = Count(value.substr(0, value.find('/')), 0);
            shards = std::max<std::uint64_t>(1, Count(value.substr(value.find('/') + 1), 1));
            if (shard >= shards) shard = 0;
        }
        for (std::size_t p = 0; p < parameters.size(); ++p) {
            const std::size_t equals = value.find('=');
            if (name == "--vary" && equals != std::string::npos &&
                parameters[p].Named(std::string_view(value).substr(0, equals))) {
                if (auto list = parameters[p].ValueList(value.substr(equals + 1), error))
                    axes.emplace_back(p, std::move(*list));
            } else if (name == "--" + parameters[p].name) {
                const bool isSwitch = parameters[p].kind == experiment::Parameter::Kind::kSwitch;
                if (auto canonical = parameters[p].Canonical(
                        isSwitch && (value.empty() || value.starts_with("-")) ? "on" : value,
                        error))
                    values[p] = *canonical;
            }
        }
    }
    std::uint64_t runs = replicates;
    for (const auto& [p, list] : axes) runs *= list.size();
    const experiment::RunBlock block = experiment::ShardBlock(runs, shard, shards);

    std::string plan = std::string(adapter.Program()) + " sweep plan:\n";
    for (const auto& [p, list] : axes) {
        plan += "  " + parameters[p].name + ": ";
        for (std::size_t i = 0; i < list.size(); ++i) plan += (i ? ", " : "") + list[i];
        plan += " (" + std::to_string(list.size()) + (list.size() == 1 ? " value)\n" : " values)\n");
    }
    plan += "  replicates: " + std::to_string(replicates) + "\n";
    plan += "  runs in the sweep: " + std::to_string(runs) + "\n";
    const std::uint64_t blockRuns = block.end - block.first;
    if (shards > 1)
        plan += "  runs in shard " + std::to_string(shard) + "/" + std::to_string(shards) + ": " +
                std::to_string(blockRuns) +
                (blockRuns ? " (runs " + std::to_string(block.first) + " to " +
                                 std::to_string(block.end - 1) + ")"
                           : std::string()) +
                "\n";
    if (blockRuns == 0) return plan;

    // One run of the block, as the sweep would do it, for the rows and bytes of a run.
    std::vector<std::string> first = values;
    std::uint64_t rest = block.first / replicates;
    for (auto axis = axes.rbegin(); axis != axes.rend(); ++axis) {
        first[axis->first] = axis->second[rest % axis->second.size()];
        rest /= axis->second.size();
    }
    std::string rows;
    try {
        adapter.NewRunner()->Run(experiment::Settings(parameters, first),
                                 experiment::RunSeed(0, block.first), rows);
    } catch (const std::exception&) {
        return plan;
    }
    ThinRunRows(rows, thinning);
    const auto rowCount = static_cast<double>(std::count(rows.begin(), rows.end(), '\n'));
    // Each row also carries the run's columns: about a run number, a seed and the parameters.
    double prefix = 24;
    for (const auto& value : first) prefix += static_cast<double>(value.size()) + 1;
    const double bytes = (static_cast<double>(rows.size()) + rowCount * prefix) *
                         static_cast<double>(blockRuns);
    char text[160];
    std::snprintf(text, sizeof text,
                  "  rows: about %.0f (%.0f a run, %s), about %s, from run %llu done now\n",
                  rowCount * static_cast<double>(blockRuns), rowCount,
                  thinning.finalOnly       ? "the final row"
                  : thinning.every > 1 ? ("every " + std::to_string(thinning.every)).c_str()
                                           : "every row",
                  Human(bytes).c_str(), static_cast<unsigned long long>(block.first));
    return plan + text;
}

}  // namespace common
