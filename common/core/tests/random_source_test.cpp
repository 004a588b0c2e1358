#include "core/random_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "sweep/sweep_plan.h"

namespace {

using common::RandomSource;
using common::RunSeeds;

std::vector<std::uint64_t> Draws(RandomSource& random, int count) {
    std::vector<std::uint64_t> draws;
    for (int i = 0; i < count; ++i) draws.push_back(random.Next());
    return draws;
}

TEST(RandomSource, PinnedSourcesRepeatAcrossReseeds) {
    RandomSource a(42), b(42);
    EXPECT_EQ(Draws(a, 5), Draws(b, 5));
    a.Reseed();
    b.Reseed();
    EXPECT_EQ(Draws(a, 5), Draws(b, 5));
}

TEST(RandomSource, PinnedReseedStartsAFreshStream) {
    RandomSource random(42);
    const auto first = Draws(random, 5);
    random.Reseed();
    const auto second = Draws(random, 5);
    random.Pin(42);
    EXPECT_EQ(Draws(random, 5), first);
    EXPECT_NE(first, second);
}

TEST(RandomSource, DifferentSeedsAndClockSeedsDiffer) {
    RandomSource a(1), b(2);
    EXPECT_NE(Draws(a, 3), Draws(b, 3));
    RandomSource c, d;
    EXPECT_NE(Draws(c, 3), Draws(d, 3));
}

TEST(RandomSource, RandomCoversItsRangeEvenly) {
    RandomSource random(7);
    for (std::uint32_t n : {1u, 2u, 20u, 50u, 2500u}) {
        std::vector<int> counts(n, 0);
        const int draws = 2000 * static_cast<int>(n);
        for (int i = 0; i < draws; ++i) {
            const auto value = random.Random(n);
            ASSERT_LT(value, n);
            ++counts[value];
        }
        for (int count : counts) EXPECT_NEAR(count, 2000, 250) << "n = " << n;
    }
}

TEST(RandomSource, UniformStaysInTheHalfOpenUnitInterval) {
    RandomSource random(9);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        const double u = random.Uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        sum += u;
    }
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

// The seeds of a window's runs: with --seed N the first run takes N and the later ones seeds
// derived from N as a sweep's runs are; without, seeds from the clock. Every one below 2^53 but
// a given N, and no two alike.
TEST(RunSeeds, FirstTheGivenSeedThenOnesOfTheirOwn) {
    for (const std::optional<std::uint64_t> given :
         {std::optional<std::uint64_t>(18446744073709551615ULL), std::optional<std::uint64_t>(7),
          std::optional<std::uint64_t>()}) {
        RunSeeds seeds(given);
        std::vector<std::uint64_t> taken;
        for (std::uint64_t run = 0; run < 100; ++run) {
            const std::uint64_t seed = seeds.Next();
            if (given && run == 0) {
                EXPECT_EQ(seed, *given);
            } else {
                EXPECT_LT(seed, common::kPickedSeedLimit);
            }
            if (given && run > 0) {
                EXPECT_EQ(seed, common::experiment::RunSeed(*given, run));
            }
            EXPECT_EQ(std::count(taken.begin(), taken.end(), seed), 0) << run;
            taken.push_back(seed);
        }
    }
}

}  // namespace
