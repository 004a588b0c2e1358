#pragma once

#include <cstdint>
#include <span>

#include "random_source.h"

namespace common {

/// Rebuilds a visiting order of N = order.size() entries: entry k becomes k for k = 1..N
/// (entry k is order[k - 1]), then 10 passes of N swaps follow, each swapping the entries at
/// a = Random(N) + 1 and b = Random(N) + 1, drawn in that order.
void ShuffleVisitingOrder(std::span<std::int32_t> order, RandomSource& random);

}  // namespace common
