#include "domains.h"

namespace normgrid {

Domains DomainCounter::Count(const World& world) {
    const int side = world.Side();
    const auto cells = static_cast<std::size_t>(world.Agents());
    labels_.resize(cells);
    // A strategy's label is its StrategyCode + 1, so that the code 0 (all positions 0) is a
    // strategy like any other and not a vacant cell.
    const auto packed = world.packedStrategies.Span();
    const int shift = kStrategyPositions - world.dimSize;
    for (std::size_t at = 0; at < cells; ++at)
        labels_[at] = static_cast<std::uint32_t>(packed[at] >> shift) + 1;
    const std::uint32_t largestLabel = 1u << world.dimSize;
    const common::ClusterSummary& summary =
        clusters_.Count(labels_, side, world.neighbourhood, largestLabel);
    Domains domains;
    domains.count = static_cast<int>(summary.count);
    domains.weightedMeanSize = summary.WeightedMeanSize();
    domains.largestShare = static_cast<double>(summary.largest) / static_cast<double>(cells);
    return domains;
}

}  // namespace normgrid
