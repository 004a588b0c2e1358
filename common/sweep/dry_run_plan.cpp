#include "sweep/dry_run_plan.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "sweep/sweep_plan.h"

namespace common {
namespace {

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

/// The digits of `n` written in decimal.
std::uint64_t Digits(std::uint64_t n) {
    std::uint64_t digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

/// The digits of the numbers first, first + 1, ..., end - 1 together.
std::uint64_t DigitSum(std::uint64_t first, std::uint64_t end) {
    std::uint64_t sum = 0;
    // Numbers below `high` have at most `digits` digits.
    for (std::uint64_t high = 10, digits = 1; first < end; ++digits) {
        if (first < high) {
            const std::uint64_t stop = std::min(end, high);
            sum += (stop - first) * digits;
            first = stop;
        }
        high = high > UINT64_MAX / 10 ? UINT64_MAX : high * 10;
    }
    return sum;
}

/// The rows a run of `rounds` rounds keeps: rounds 0 to `rounds`, thinned.
std::uint64_t KeptRows(std::uint64_t rounds, const RowThinning& thinning) {
    if (thinning.finalOnly) return 1;
    return rounds / thinning.every + 1 + (rounds % thinning.every != 0 ? 1 : 0);
}

/// The digits of the rounds of those rows, for the bytes of their first field.
std::uint64_t KeptRoundDigits(std::uint64_t rounds, const RowThinning& thinning) {
    if (thinning.finalOnly) return Digits(rounds);
    const std::uint64_t every = thinning.every;
    // The multiples of `every` from 0 to `rounds`, by their number of digits.
    std::uint64_t sum = 1;  // round 0
    for (std::uint64_t low = 1, digits = 1; low <= rounds; ++digits) {
        const std::uint64_t high =
            std::min(rounds, low > UINT64_MAX / 10 ? UINT64_MAX : low * 10 - 1);
        sum += (high / every - (low - 1) / every) * digits;
        if (high == rounds) break;
        low = high + 1;
    }
    if (rounds % every != 0) sum += Digits(rounds);
    return sum;
}

}  // namespace

std::string DryRunPlan(const experiment::Adapter& adapter,
                       const experiment::SweepOptions& options) {
    const auto& parameters = adapter.Parameters();
    const std::vector<std::string>& values = options.values;
    std::vector<std::pair<std::size_t, std::vector<std::string>>> axes;
    for (const auto& axis : options.axes) axes.emplace_back(axis.parameter, axis.values);
    const std::uint64_t replicates = options.replicates, shard = options.shard,
                        shards = options.shards;
    const RowThinning& thinning = options.thinning;
    std::uint64_t runs = replicates;
    for (const auto& [p, list] : axes) runs *= list.size();
    const experiment::RunBlock block = experiment::ShardBlock(runs, shard, shards);

    std::string plan = std::string(adapter.Program()) + " sweep plan:\n";
    for (const auto& [p, list] : axes) {
        plan += "  " + parameters[p].name + ": ";
        for (std::size_t i = 0; i < list.size(); ++i) plan += (i ? ", " : "") + list[i];
        plan +=
            " (" + std::to_string(list.size()) + (list.size() == 1 ? " value)\n" : " values)\n");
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

    // The rows come from the rounds (steps) of each run and the rows kept; their bytes from a
    // sample: the block's first run cut to its shortest length, so that the model does one
    // round of the run's world and no more.
    const std::string_view lengthName = adapter.LengthParameter();
    std::size_t length = parameters.size();
    for (std::size_t p = 0; p < parameters.size(); ++p)
        if (parameters[p].name == lengthName) length = p;
    if (lengthName.empty() || length == parameters.size()) return plan;

    std::vector<std::string> first = values;
    std::uint64_t rest = block.first / replicates;
    for (auto axis = axes.rbegin(); axis != axes.rend(); ++axis) {
        first[axis->first] = axis->second[rest % axis->second.size()];
        rest /= axis->second.size();
    }
    std::vector<std::string> sample = first;
    sample[length] = std::to_string(static_cast<long long>(parameters[length].low));
    const std::uint64_t sampleRounds = Count(sample[length], 1);
    std::string rows;  // as the file writes them
    try {
        TableRows cells;
        adapter.NewRunner()->Run(experiment::Settings(parameters, sample),
                                 experiment::RunSeed(0, block.first), cells);
        cells.AppendCsv(rows);
    } catch (const std::exception& failure) {
        return plan + "  size: not estimated: the sample run failed: " + failure.what() + "\n";
    }
    // A row's bytes but its round, which KeptRoundDigits counts exactly.
    double rowBytes = 0, sampleRows = 0;
    for (std::size_t at = 0; at < rows.size();) {
        const std::size_t end = std::min(rows.find('\n', at), rows.size() - 1) + 1;
        const std::string_view row(rows.data() + at, end - at);
        rowBytes += static_cast<double>(row.size() - std::min(row.find(','), row.size()));
        ++sampleRows;
        at = end;
    }
    if (sampleRows > 0) rowBytes /= sampleRows;
    // Each row also carries the run's columns: its run, replicate and seed (below 2^53, mostly
    // 16 digits) and the parameters, each with its comma.
    double prefix = 16 + 3 + static_cast<double>(Digits(replicates - 1));
    prefix +=
        (static_cast<double>(DigitSum(block.first, block.end)) / static_cast<double>(blockRuns));
    for (std::size_t p = 0; p < parameters.size(); ++p) {
        double width = static_cast<double>(values[p].size());
        for (const auto& [axis, list] : axes) {
            if (axis != p) continue;
            width = 0;
            for (const auto& value : list) width += static_cast<double>(value.size());
            width /= static_cast<double>(list.size());
        }
        prefix += width + 1;
    }

    // The runs of the block at each length: one length unless it is an axis.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> lengths;  // rounds, runs
    std::uint64_t stride = replicates;
    const std::vector<std::string>* lengthValues = nullptr;
    for (auto axis = axes.rbegin(); axis != axes.rend(); ++axis) {
        if (axis->first == length) {
            lengthValues = &axis->second;
            break;
        }
        stride *= axis->second.size();
    }
    if (lengthValues == nullptr) {
        lengths.emplace_back(Count(values[length], 1), blockRuns);
    } else {
        const std::uint64_t period = stride * lengthValues->size();
        for (std::size_t k = 0; k < lengthValues->size(); ++k) {
            // Runs before `x` whose length is value k: `stride` of every `period`.
            const auto before = [&](std::uint64_t x) {
                const std::uint64_t into = x % period, from = k * stride;
                return x / period * stride + (into > from ? std::min(into - from, stride) : 0);
            };
            if (const std::uint64_t count = before(block.end) - before(block.first))
                lengths.emplace_back(Count((*lengthValues)[k], 1), count);
        }
    }
    double totalRows = 0, bytes = 0;
    std::uint64_t fewest = UINT64_MAX, most = 0;
    for (const auto& [rounds, count] : lengths) {
        const std::uint64_t kept = KeptRows(rounds, thinning);
        fewest = std::min(fewest, kept);
        most = std::max(most, kept);
        totalRows += static_cast<double>(kept) * static_cast<double>(count);
        bytes += (static_cast<double>(kept) * (rowBytes + prefix) +
                  static_cast<double>(KeptRoundDigits(rounds, thinning))) *
                 static_cast<double>(count);
    }
    const std::string perRun = fewest == most
                                   ? std::to_string(most)
                                   : std::to_string(fewest) + " to " + std::to_string(most);
    const std::string kept = thinning.finalOnly   ? std::string("the final row")
                             : thinning.every > 1 ? "every " + std::to_string(thinning.every)
                                                  : std::string("every row");
    char text[320];
    std::snprintf(text, sizeof text,
                  "  rows: at most %.0f (%s a run, %s)\n"
                  "  size: about %s (a row's bytes from a %llu-%s sample of run %llu; the model "
                  "ran no further)\n",
                  totalRows, perRun.c_str(), kept.c_str(), Human(bytes).c_str(),
                  static_cast<unsigned long long>(sampleRounds),
                  lengthName == "steps" ? "step" : "round",
                  static_cast<unsigned long long>(block.first));
    return plan + text;
}

}  // namespace common
