#include "measures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <vector>
#include "domains.h"

namespace normgrid {

RoundMeasures MeasureRound(const RunState& run, const World& world) {
    assert(world.dimSize > 0);
    RoundMeasures measures;
    measures.round = run.roundCounter;
    if (run.roundCounter > 0) measures.kept = run.changedCount;
    measures.entropy = run.entropy;

    // Every agent's StrategyCode once: the code's bits are positions 1..dimSize, so two agents'
    // matching positions are DimSize less the set bits of their codes' XOR.
    const int side = world.Side();
    const auto sideSize = static_cast<std::size_t>(side);
    std::vector<unsigned> codes(sideSize * sideSize);
    std::array<std::int32_t, 1 << kStrategyPositions> holders{};
    for (int row = 1; row <= side; ++row) {
        for (int column = 1; column <= side; ++column) {
            const int code = StrategyCode(world, row, column);
            codes[world.packedStrategies.Offset(row, column)] = static_cast<unsigned>(code);
            ++holders[static_cast<std::size_t>(code)];
        }
    }
    measures.strategies = static_cast<int>(
        std::count_if(holders.begin(), holders.end(), [](auto n) { return n > 0; }));
    measures.topShare =
        static_cast<double>(*std::max_element(holders.begin(), holders.end())) / world.Agents();

    // Each neighbouring pair once, by its right and its lower member (and with eight
    // neighbours its lower right and lower left ones), wrapping around; every pair adds its
    // matches to the Agreement of both agents.
    const bool eight = world.neighbourhood == Neighbourhood::Eight;
    std::int64_t matches = 0;
    for (std::size_t row = 0; row < sideSize; ++row) {
        const std::size_t below = (row + 1) % sideSize;
        for (std::size_t column = 0; column < sideSize; ++column) {
            const std::size_t right = (column + 1) % sideSize;
            const unsigned own = codes[row * sideSize + column];
            matches += 2 * world.dimSize - std::popcount(own ^ codes[row * sideSize + right]) -
                       std::popcount(own ^ codes[below * sideSize + column]);
            if (eight) {
                const std::size_t left = (column + sideSize - 1) % sideSize;
                matches += 2 * world.dimSize -
                           std::popcount(own ^ codes[below * sideSize + right]) -
                           std::popcount(own ^ codes[below * sideSize + left]);
            }
        }
    }
    const std::int64_t agreementSum = 2 * matches;
    measures.agreement = static_cast<double>(agreementSum) /
                         (world.Agents() * static_cast<double>(world.Neighbours()) * world.dimSize);

    if (!common::ChosenMeasureGroups().Has(kDomainsGroup)) return measures;
    // One counter per thread (a sweep measures on several), which keeps its grids from round
    // to round.
    thread_local DomainCounter domainCounter;
    const Domains domains = domainCounter.Count(world);
    measures.domains = domains.count;
    measures.domainSize = domains.weightedMeanSize;
    measures.largestDomain = domains.largestShare;
    if (run.frozenRound > 0) measures.frozenRound = run.frozenRound;
    return measures;
}

}  // namespace normgrid
