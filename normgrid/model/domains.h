#pragma once

#include <cstdint>
#include <vector>

#include "tables/grid_clusters.h"
#include "world.h"

namespace normgrid {

/// The conventions of a world as domains: cells of the same strategy (positions 1..dimSize)
/// connected through the world's neighbourhood, wrapping around the edges.
struct Domains {
    /// How many domains there are.
    int count = 0;
    /// The size-weighted mean size (sum of s² / agents): the size of the domain a random agent
    /// lives in.
    double weightedMeanSize = 0.0;
    /// The largest domain's share of all agents.
    double largestShare = 0.0;
};

/// Counts the domains of `world`. Keeps its scratch grids between calls.
class DomainCounter {
  public:
    Domains Count(const World& world);

  private:
    std::vector<std::uint32_t> labels_;
    common::ClusterCounter clusters_;
};

}  // namespace normgrid
