#pragma once

#include <cstdint>
#include <span>

#include "core/random_source.h"

namespace common {

/// Rebuilds a visiting order of N = order.size() entries: entry k becomes k for k = 1..N
/// (entry k is order[k - 1]), then 10 passes of N swaps follow, each swapping the entries at
/// a = Random(N) + 1 and b = Random(N) + 1, drawn in that order.
void ShuffleVisitingOrder(std::span<std::int32_t> order, RandomSource& random);

/// Rebuilds a visiting order of N entries as one uniformly random permutation of 1..N
/// (Fisher-Yates): entry k becomes k, then for i = N down to 2 the entries at i and
/// j = Random(i) + 1 are exchanged. Every order is equally likely, which the 10 passes of
/// swaps only approach, at a tenth of the draws.
void UniformShuffle(std::span<std::int32_t> order, RandomSource& random);

/// How a round's visiting order is made.
enum class VisitingOrderKind {
    Swaps,    // ShuffleVisitingOrder: the original's 10 passes of swaps
    Uniform,  // UniformShuffle
};

/// The round's visiting order of the chosen kind.
inline void MakeVisitingOrder(VisitingOrderKind kind, std::span<std::int32_t> order,
                              RandomSource& random) {
    if (kind == VisitingOrderKind::Uniform)
        UniformShuffle(order, random);
    else
        ShuffleVisitingOrder(order, random);
}

}  // namespace common
