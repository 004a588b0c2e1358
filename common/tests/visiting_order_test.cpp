#include "visiting_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

using common::RandomSource;
using common::ShuffleVisitingOrder;

TEST(ShuffleVisitingOrder, IsAPermutationOfOneToN) {
    RandomSource random(3);
    for (int n : {1, 2, 2000, 2500}) {
        // -7 is no valid entry, so one left in place would show in the sorted result.
        std::vector<std::int32_t> order(static_cast<std::size_t>(n), -7);
        ShuffleVisitingOrder(order, random);
        std::vector<std::int32_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::int32_t> identity(sorted.size());
        std::iota(identity.begin(), identity.end(), 1);
        EXPECT_EQ(sorted, identity) << "n = " << n;
    }
}

TEST(ShuffleVisitingOrder, StartsFromTheIdentityEveryTime) {
    // The result depends on the draws only, not on what the order held before.
    RandomSource a(11), b(11);
    std::vector<std::int32_t> fresh(2500, 0), reused(2500, 0);
    ShuffleVisitingOrder(reused, b);
    std::reverse(reused.begin(), reused.end());
    // Puts b back at the start of its stream, so that both shuffles get the same draws and differ
    // only in what the vectors held.
    b.Pin(11);
    ShuffleVisitingOrder(fresh, a);
    ShuffleVisitingOrder(reused, b);
    EXPECT_EQ(fresh, reused);
}

TEST(ShuffleVisitingOrder, DrawsTwoNumbersPerSwapForTenPasses) {
    RandomSource shuffled(5), counted(5);
    std::vector<std::int32_t> order(2000);
    ShuffleVisitingOrder(order, shuffled);
    // 40000 draws with the shuffle's own bound, so both sources advance alike.
    for (int i = 0; i < 2 * 10 * 2000; ++i) counted.Random(2000);
    EXPECT_EQ(shuffled.Next(), counted.Next());
}

TEST(ShuffleVisitingOrder, MixesTheOrder) {
    RandomSource random(8);
    std::vector<std::int32_t> order(2500);
    ShuffleVisitingOrder(order, random);
    int fixedPoints = 0;
    // Entry k holds k + 1 in the starting order. A random permutation leaves about one such entry
    // on average, whatever its length, so 20 is a generous limit.
    for (int k = 0; k < 2500; ++k) fixedPoints += order[static_cast<std::size_t>(k)] == k + 1;
    EXPECT_LT(fixedPoints, 20);
}

}  // namespace
