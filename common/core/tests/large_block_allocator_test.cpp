#include "core/one_based.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

// Grids and orders grow and shrink across the 2 MiB line between plain and huge-page blocks;
// every block goes back the way it came (AddressSanitizer checks that) and keeps its entries.
TEST(LargeBlockAllocator, KeepsEntriesAcrossTheHugePageLine) {
    common::OneBasedVector<std::int32_t> order;
    for (const int size : {10, 600'000, 1'000'000, 100, 2'000'000, 0}) {
        const int kept = std::min(order.Size(), size);
        order.Resize(size);
        for (int k = 1; k <= kept; ++k) ASSERT_EQ(order[k], k) << size;
        for (int k = kept + 1; k <= size; ++k) ASSERT_EQ(order[k], 0) << size;
        for (int k = 1; k <= size; ++k) order[k] = k;
        if (static_cast<std::size_t>(size) * sizeof(std::int32_t) >= (2u << 20)) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(order.Span().data()) % (2u << 20), 0u);
        }
    }
}

TEST(LargeBlockAllocator, GridsOfAnySideStartCleared) {
    common::SizedWrapGrid<std::int16_t> grid;
    for (const int side : {50, 1000, 3, 2000}) {
        grid.Resize(side);
        for (const std::int16_t cell : grid) ASSERT_EQ(cell, 0) << side;
        grid.Fill(-3);
    }
}

}  // namespace
