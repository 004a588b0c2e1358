#include "measures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>

namespace normgrid {

RoundMeasures MeasureRound(const RunState& run, const World& world) {
    assert(world.dimSize > 0);
    RoundMeasures measures;
    measures.round = run.roundCounter;
    if (run.roundCounter > 0) measures.kept = run.changedCount;
    measures.entropy = run.entropy;

    // Every agent's StrategyCode once: the code's bits are positions 1..dimSize, so two agents'
    // matching positions are DimSize less the set bits of their codes' XOR.
    std::array<std::array<int, kSide>, kSide> codes{};
    std::array<std::int32_t, 1 << kStrategyPositions> holders{};
    for (int row = 1; row <= kSide; ++row) {
        for (int column = 1; column <= kSide; ++column) {
            const int code = StrategyCode(world, row, column);
            codes[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = code;
            ++holders[static_cast<std::size_t>(code)];
        }
    }
    measures.strategies = static_cast<int>(
        std::count_if(holders.begin(), holders.end(), [](auto n) { return n > 0; }));
    measures.topShare =
        static_cast<double>(*std::max_element(holders.begin(), holders.end())) / kAgents;

    // Each neighbouring pair once, by its right and its lower member (wrapping around); every
    // pair adds its matches to the Agreement of both agents.
    std::int64_t matches = 0;
    for (std::size_t row = 0; row < kSide; ++row) {
        for (std::size_t column = 0; column < kSide; ++column) {
            const auto own = static_cast<unsigned>(codes[row][column]);
            const auto right = static_cast<unsigned>(codes[row][(column + 1) % kSide]);
            const auto below = static_cast<unsigned>(codes[(row + 1) % kSide][column]);
            matches += 2 * world.dimSize - std::popcount(own ^ right) - std::popcount(own ^ below);
        }
    }
    const std::int64_t agreementSum = 2 * matches;
    measures.agreement = static_cast<double>(agreementSum) / (kAgents * 4.0 * world.dimSize);
    return measures;
}

}  // namespace normgrid
