#include "entropy.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace normgrid {
namespace {

/// p * ln p for p = count / 2500, by count 1..2500 (and 0 for count 0): each term exactly as the
/// sum would compute it, worked out once instead of once per strategy and round.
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
    // Two sets of counters, for agents in even and odd places, so that neighbours holding the
    // same strategy do not wait for each other's count.
    std::array<std::array<std::int32_t, kCodes>, 2> counters{};
    const int unused = kStrategyPositions - world.dimSize;
    const auto packed = world.packedStrategies.Span();
    static_assert(packed.size() % 2 == 0);
    for (std::size_t at = 0; at < packed.size(); at += 2) {
        ++counters[0][static_cast<std::size_t>(packed[at] >> unused)];
        ++counters[1][static_cast<std::size_t>(packed[at + 1] >> unused)];
    }

    // The terms are summed in the order of the codes, as always: the same sum to the bit. A
    // code nobody holds subtracts the term of count 0, which is 0 and leaves the sum as it was,
    // so the sum does not branch on the counts.
    const auto& terms = ShareTimesLogShare();
    double entropy = 0.0;
    const auto codes = static_cast<std::size_t>(1) << world.dimSize;
    for (std::size_t code = 0; code < codes; ++code)
        entropy -= terms[static_cast<std::size_t>(counters[0][code] + counters[1][code])];
    return entropy;
}

}  // namespace normgrid
