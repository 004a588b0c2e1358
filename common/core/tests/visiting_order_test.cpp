#include "core/visiting_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

namespace {

using common::RandomSource;
using common::ShuffleVisitingOrder;

TEST(ShuffleVisitingOrder, IsAPermutationOfOneToN) {
    RandomSource random(3);
    for (int n : {1, 2, 2000, 2500}) {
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
    b.Pin(11);
    ShuffleVisitingOrder(fresh, a);
    ShuffleVisitingOrder(reused, b);
    EXPECT_EQ(fresh, reused);
}

TEST(ShuffleVisitingOrder, DrawsTwoNumbersPerSwapForTenPasses) {
    RandomSource shuffled(5), counted(5);
    std::vector<std::int32_t> order(2000);
    ShuffleVisitingOrder(order, shuffled);
    for (int i = 0; i < 2 * 10 * 2000; ++i) counted.Random(2000);
    EXPECT_EQ(shuffled.Next(), counted.Next());
}

// Large orders fetch their entries ahead of the swaps; the swaps and draws stay the rule's.
TEST(ShuffleVisitingOrder, LargeOrdersGiveTheRulesSwapsExactly) {
    for (const std::uint32_t n : {65535u, 65536u, 200000u}) {
        RandomSource shuffled(6), plain(6);
        std::vector<std::int32_t> order(n);
        ShuffleVisitingOrder(order, shuffled);
        std::vector<std::int32_t> expected(n);
        std::iota(expected.begin(), expected.end(), 1);
        for (int swap = 0; swap < 10 * static_cast<int>(n); ++swap) {
            const std::uint32_t a = plain.Random(n);
            const std::uint32_t b = plain.Random(n);
            std::swap(expected[a], expected[b]);
        }
        EXPECT_EQ(order, expected) << "n = " << n;
        EXPECT_EQ(shuffled.Next(), plain.Next()) << "n = " << n;
    }
}

TEST(ShuffleVisitingOrder, MixesTheOrder) {
    RandomSource random(8);
    std::vector<std::int32_t> order(2500);
    ShuffleVisitingOrder(order, random);
    int fixedPoints = 0;
    for (int k = 0; k < 2500; ++k) fixedPoints += order[static_cast<std::size_t>(k)] == k + 1;
    EXPECT_LT(fixedPoints, 20);
}

TEST(UniformShuffle, IsAPermutationOfOneToN) {
    RandomSource random(3);
    for (int n : {0, 1, 2, 2000, 70000}) {
        std::vector<std::int32_t> order(static_cast<std::size_t>(n), -7);
        common::UniformShuffle(order, random);
        std::vector<std::int32_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::int32_t> identity(sorted.size());
        std::iota(identity.begin(), identity.end(), 1);
        EXPECT_EQ(sorted, identity) << "n = " << n;
    }
}

// Fisher-Yates from the last entry down: N - 1 draws, Random(N) first.
TEST(UniformShuffle, ExchangesEachEntryFromTheEndWithOneDrawnBelowIt) {
    RandomSource shuffled(5), plain(5);
    std::vector<std::int32_t> order(2000, 0);
    common::UniformShuffle(order, shuffled);
    std::vector<std::int32_t> expected(2000);
    std::iota(expected.begin(), expected.end(), 1);
    for (std::uint32_t i = 2000; i >= 2; --i) std::swap(expected[i - 1], expected[plain.Random(i)]);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(shuffled.Next(), plain.Next());
}

TEST(UniformShuffle, GivesEveryOrderOfThreeAlike) {
    RandomSource random(9);
    std::map<std::vector<std::int32_t>, int> seen;
    std::vector<std::int32_t> order(3);
    constexpr int kTrials = 60000;
    for (int trial = 0; trial < kTrials; ++trial) {
        common::UniformShuffle(order, random);
        ++seen[order];
    }
    ASSERT_EQ(seen.size(), 6u);
    // Each of the six orders is expected 10,000 times, with a standard deviation near 91.
    for (const auto& [permutation, count] : seen) EXPECT_NEAR(count, kTrials / 6, 500);
}

TEST(MakeVisitingOrder, FollowsTheChosenKind) {
    RandomSource a(4), b(4);
    std::vector<std::int32_t> made(100), expected(100);
    common::MakeVisitingOrder(common::VisitingOrderKind::Swaps, made, a);
    ShuffleVisitingOrder(expected, b);
    EXPECT_EQ(made, expected);
    common::MakeVisitingOrder(common::VisitingOrderKind::Uniform, made, a);
    common::UniformShuffle(expected, b);
    EXPECT_EQ(made, expected);
}

}  // namespace
