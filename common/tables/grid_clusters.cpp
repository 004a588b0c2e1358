#include "tables/grid_clusters.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace common {

std::int32_t ClusterCounter::Find(std::int32_t cell) {
    // Path halving: every other cell on the way points on to its grandparent.
    auto& parent = parent_;
    while (parent[static_cast<std::size_t>(cell)] != cell) {
        auto& up = parent[static_cast<std::size_t>(cell)];
        up = parent[static_cast<std::size_t>(up)];
        cell = up;
    }
    return cell;
}

void ClusterCounter::Join(std::int32_t a, std::int32_t b) {
    a = Find(a);
    b = Find(b);
    if (a == b) return;
    // The smaller tree goes under the larger, which keeps the paths short.
    if (size_[static_cast<std::size_t>(a)] < size_[static_cast<std::size_t>(b)]) std::swap(a, b);
    parent_[static_cast<std::size_t>(b)] = a;
    size_[static_cast<std::size_t>(a)] += size_[static_cast<std::size_t>(b)];
}

const ClusterSummary& ClusterCounter::Count(std::span<const std::uint32_t> labels, int side,
                                            Neighbourhood neighbourhood,
                                            std::uint32_t largestLabel) {
    const auto n = static_cast<std::size_t>(side);
    assert(labels.size() == n * n);
    parent_.resize(labels.size());
    size_.assign(labels.size(), 1);
    for (std::size_t cell = 0; cell < labels.size(); ++cell)
        parent_[cell] = static_cast<std::int32_t>(cell);

    // Each neighbouring pair once, from its upper or left member: the right and the lower
    // neighbour, and with eight neighbours the lower right and the lower left ones.
    const bool eight = neighbourhood == Neighbourhood::Eight;
    const auto joinIfAlike = [&](std::size_t a, std::size_t b) {
        if (labels[a] != 0 && labels[a] == labels[b])
            Join(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
    };
    for (std::size_t row = 0; row < n; ++row) {
        const std::size_t below = (row + 1 == n ? 0 : row + 1) * n;
        for (std::size_t column = 0; column < n; ++column) {
            const std::size_t at = row * n + column;
            const std::size_t right = column + 1 == n ? 0 : column + 1;
            joinIfAlike(at, row * n + right);
            joinIfAlike(at, below + column);
            if (eight) {
                const std::size_t left = column == 0 ? n - 1 : column - 1;
                joinIfAlike(at, below + right);
                joinIfAlike(at, below + left);
            }
        }
    }

    summary_ = ClusterSummary{};
    summary_.largestOfLabel.assign(static_cast<std::size_t>(largestLabel) + 1, 0);
    for (std::size_t cell = 0; cell < labels.size(); ++cell) {
        if (labels[cell] == 0 || parent_[cell] != static_cast<std::int32_t>(cell)) continue;
        const std::int64_t size = size_[cell];
        ++summary_.count;
        summary_.cells += size;
        summary_.sizeSquares += size * size;
        summary_.largest = std::max(summary_.largest, size);
        auto& ofLabel = summary_.largestOfLabel[labels[cell]];
        ofLabel = std::max(ofLabel, size);
    }
    return summary_;
}

}  // namespace common
