#include "core/visiting_order.h"

#include <array>
#include <cstdint>
#include <utility>

#include "core/fetch_line.h"

namespace common {
namespace {

constexpr int kPasses = 10;
// From this many entries on the order no longer stays in the processor's nearer caches, and each
// swap would wait for its two entries from memory. The draws do not depend on the entries, so
// they are made this many swaps ahead and their entries fetched while the earlier swaps are made:
// the same draws, in the same order, the same swaps, in the same order.
constexpr std::uint32_t kFetchAheadFrom = 1u << 16;
constexpr std::size_t kSwapsAhead = 16;

void ShuffleFetchingAhead(std::span<std::int32_t> order, RandomSource& random) {
    const auto n = static_cast<std::uint32_t>(order.size());
    const std::uint64_t swaps = std::uint64_t{kPasses} * n;
    std::array<std::array<std::uint32_t, 2>, kSwapsAhead> pending{};
    const auto drawInto = [&](std::array<std::uint32_t, 2>& pair) {
        pair[0] = random.Bounded(n);
        pair[1] = random.Bounded(n);
        FetchLine(&order[pair[0]]);
        FetchLine(&order[pair[1]]);
    };
    for (std::size_t i = 0; i < kSwapsAhead && i < swaps; ++i) drawInto(pending[i]);
    for (std::uint64_t swap = 0; swap < swaps; ++swap) {
        auto& pair = pending[swap % kSwapsAhead];
        std::swap(order[pair[0]], order[pair[1]]);
        if (swap + kSwapsAhead < swaps) drawInto(pair);
    }
}

}  // namespace

void ShuffleVisitingOrder(std::span<std::int32_t> order, RandomSource& random) {
    const auto n = static_cast<std::uint32_t>(order.size());
    for (std::uint32_t k = 0; k < n; ++k) order[k] = static_cast<std::int32_t>(k + 1);
    if (n >= kFetchAheadFrom) {
        ShuffleFetchingAhead(order, random);
        return;
    }
    for (int pass = 0; pass < kPasses; ++pass) {
        for (std::uint32_t swap = 0; swap < n; ++swap) {
            const std::uint32_t a = random.Bounded(n);  // positions a + 1 and b + 1
            const std::uint32_t b = random.Bounded(n);
            std::swap(order[a], order[b]);
        }
    }
}

void UniformShuffle(std::span<std::int32_t> order, RandomSource& random) {
    const auto n = static_cast<std::uint32_t>(order.size());
    for (std::uint32_t k = 0; k < n; ++k) order[k] = static_cast<std::int32_t>(k + 1);
    for (std::uint32_t i = n; i >= 2; --i) {
        const std::uint32_t j = random.Bounded(i);  // position j + 1 of 1..i
        std::swap(order[i - 1], order[j]);
    }
}

}  // namespace common
