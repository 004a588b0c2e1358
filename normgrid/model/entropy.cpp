#include "entropy.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace normgrid {
namespace {

/// p * ln p for p = count / 2500, by count 1..2500: each term exactly as the sum would compute
/// it, worked out once instead of once per strategy and round.
const std::array<double, kAgents + 1>& ShareTimesLogShare() {
    static const std::array<double, kAgents + 1> terms = [] {
        std::array<double, kAgents + 1> byCount{};
        for (int count = 1; count <= kAgents; ++count) {
            const double p = static_cast<double>(count) / kAgents;
            byCount[static_cast<std::size_t>(count)] = p * std::log(p);
        }
        return byCount;
    }();
    return terms;
}

}  // namespace

double StrategyEntropy(const World& world) {
    constexpr int kCodes = 1 << kStrategyPositions;
    std::array<std::int32_t, kCodes> counters{};
    const int unused = kStrategyPositions - world.DimSize;
    for (const PackedStrategy packed : world.PackedStrategies)
        ++counters[static_cast<std::size_t>(packed >> unused)];

    // The terms are summed in the order of the codes, as always: the same sum to the bit.
    const auto& terms = ShareTimesLogShare();
    double entropy = 0.0;
    for (const std::int32_t count : counters) {
        if (count == 0) continue;
        entropy -= terms[static_cast<std::size_t>(count)];
    }
    return entropy;
}

}  // namespace normgrid
