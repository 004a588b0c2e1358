#include "entropy.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace normgrid {

double StrategyEntropy(const World& world) {
    constexpr int kCodes = 1 << kStrategyPositions;
    std::array<std::int32_t, kCodes> counters{};
    const int unused = kStrategyPositions - world.DimSize;
    for (const AgentCell& cell : world.StrategyGrid)
        ++counters[static_cast<std::size_t>(cell.Packed >> unused)];

    double entropy = 0.0;
    for (const std::int32_t count : counters) {
        if (count == 0) continue;
        const double p = static_cast<double>(count) / kAgents;
        entropy -= p * std::log(p);
    }
    return entropy;
}

}  // namespace normgrid
