#include "visiting_order.h"

#include <utility>

namespace common {

void ShuffleVisitingOrder(std::span<std::int32_t> order, RandomSource& random) {
    constexpr int kPasses = 10;
    const auto n = static_cast<std::uint32_t>(order.size());
    for (std::uint32_t k = 0; k < n; ++k) order[k] = static_cast<std::int32_t>(k + 1);
    for (int pass = 0; pass < kPasses; ++pass) {
        for (std::uint32_t swap = 0; swap < n; ++swap) {
            const std::uint32_t a = random.Bounded(n);  // positions a + 1 and b + 1
            const std::uint32_t b = random.Bounded(n);
            std::swap(order[a], order[b]);
        }
    }
}

}  // namespace common
