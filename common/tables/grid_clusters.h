#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tables/grid_world.h"

namespace common {

/// The clusters of a square wrap-around grid: cells of the same nonzero label that are connected
/// through the chosen neighbourhood, wrapping around the edges (label 0 belongs to no cluster: a
/// vacant cell).
struct ClusterSummary {
    /// How many clusters there are.
    std::int64_t count = 0;
    /// Cells in clusters, and the sum of each cluster's size squared.
    std::int64_t cells = 0;
    std::int64_t sizeSquares = 0;
    /// The largest cluster's size, and the largest of each label (indexed by the label; entry 0
    /// unused).
    std::int64_t largest = 0;
    std::vector<std::int64_t> largestOfLabel;

    /// The size-weighted mean size, sum of s² / sum of s: the size of the cluster that a cell
    /// drawn at random among the clustered cells belongs to. 0 without clusters.
    double WeightedMeanSize() const {
        return cells == 0 ? 0.0 : static_cast<double>(sizeSquares) / static_cast<double>(cells);
    }
};

/// Finds clusters by union-find over each pair of neighbouring cells once. Keeps its scratch
/// grids between calls, so that a measure taken every round allocates nothing after the first.
class ClusterCounter {
  public:
    /// `labels` holds side x side cells row by row; every label is at most `largestLabel`.
    const ClusterSummary& Count(std::span<const std::uint32_t> labels, int side,
                                Neighbourhood neighbourhood, std::uint32_t largestLabel);

  private:
    std::int32_t Find(std::int32_t cell);
    void Join(std::int32_t a, std::int32_t b);

    std::vector<std::int32_t> parent_;
    std::vector<std::int32_t> size_;
    ClusterSummary summary_;
};

}  // namespace common
