#include "entropy.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace normgrid {
namespace {

/// p * ln p for p = count / 2500, by count 1..2500 (and 0 for count 0) on the original world:
/// each term exactly as the sum would compute it, worked out once instead of once per strategy
/// and round.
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
    const std::size_t pairs = packed.size() / 2 * 2;
    for (std::size_t at = 0; at < pairs; at += 2) {
        ++counters[0][static_cast<std::size_t>(packed[at] >> unused)];
        ++counters[1][static_cast<std::size_t>(packed[at + 1] >> unused)];
    }
    if (pairs < packed.size()) ++counters[0][static_cast<std::size_t>(packed[pairs] >> unused)];

    // The terms are summed in the order of the codes, as always: the same sum to the bit. A
    // code nobody holds subtracts the term of count 0, which is 0 and leaves the sum as it was,
    // so the sum does not branch on the counts.
    double entropy = 0.0;
    const auto codes = static_cast<std::size_t>(1) << world.dimSize;
    const int agents = world.Agents();
    if (agents == kAgents) {
        const auto& terms = ShareTimesLogShare();
        for (std::size_t code = 0; code < codes; ++code)
            entropy -= terms[static_cast<std::size_t>(counters[0][code] + counters[1][code])];
        return entropy;
    }
    // Other worlds work out each term as the table would hold it.
    for (std::size_t code = 0; code < codes; ++code) {
        const int count = counters[0][code] + counters[1][code];
        if (count == 0) continue;
        const double p = static_cast<double>(count) / agents;
        entropy -= p * std::log(p);
    }
    return entropy;
}

}  // namespace normgrid
