#include "entropy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/log_line.h"
#include "fake_run_view.h"

namespace normgrid {
namespace {

std::string Formatted(double entropy) {
    // The LogLine is a temporary that dies with this statement, so its text is copied into a
    // string first.
    return std::string(common::LogLine().AppendFixed4(entropy).Text());
}

/// Calls change(strategy) on each agent's strategy, agent by agent, and keeps what it made.
template <typename Change>
void ChangeEveryStrategy(World& world, Change change) {
    for (int column = 1; column <= world.Side(); ++column)
        for (int row = 1; row <= world.Side(); ++row) {
            StrategyBits strategy = PositionsOf(world, row, column);
            change(strategy);
            SetPositions(world, row, column, strategy);
        }
}

TEST(StrategyEntropy, IsZeroWhenAllAgentsHoldTheSameStrategy) {
    auto world = std::make_unique<World>();
    world->dimSize = 4;
    ChangeEveryStrategy(*world, [](StrategyBits& strategy) { strategy[2] = 1; });
    EXPECT_EQ(StrategyEntropy(*world), 0.0);
    EXPECT_EQ(Formatted(StrategyEntropy(*world)), "0.0000");
}

TEST(StrategyEntropy, CountsOnlyPositionsOneToDimSize) {
    auto world = std::make_unique<World>();
    world->dimSize = 2;
    int agent = 0;
    ChangeEveryStrategy(*world, [&](StrategyBits& strategy) { strategy[3 + agent++ % 8] = 1; });
    EXPECT_EQ(StrategyEntropy(*world), 0.0);
}

TEST(StrategyEntropy, ReachesItsBoundLnFourWhenTheFourCodesOfDimSizeTwoAreEqual) {
    auto world = std::make_unique<World>();
    world->dimSize = 2;
    int agent = 0;
    ChangeEveryStrategy(*world, [&](StrategyBits& strategy) {
        strategy[1] = static_cast<std::uint8_t>(agent / 2 % 2);
        strategy[2] = static_cast<std::uint8_t>(agent % 2);
        ++agent;
    });
    EXPECT_NEAR(StrategyEntropy(*world), std::log(4.0), 1e-12);
    EXPECT_EQ(Formatted(StrategyEntropy(*world)), "1.3863");
}

TEST(StrategyEntropy, StaysBelowLnTwoToTheDimSizeForRandomWorlds) {
    auto world = std::make_unique<World>();
    common::RandomSource random(12);
    testing::FakeRunView view;
    for (const auto& item : kDimSize.window.items) {
        view.dimSize = item.value;
        DefaultValues(*world, random, view);
        const double entropy = StrategyEntropy(*world);
        EXPECT_GT(entropy, 0.0);
        EXPECT_LE(entropy, world->dimSize * std::log(2.0) + 1e-12);
    }
}

// The sum as the rule states it, in the order of the codes: the log shows only four decimals,
// but the measures and any later sum depend on every bit.
TEST(StrategyEntropy, IsThePlainSumOverTheCodesToTheBit) {
    auto world = std::make_unique<World>();
    common::RandomSource random(13);
    testing::FakeRunView view;
    for (const auto& item : kDimSize.window.items) {
        view.dimSize = item.value;
        DefaultValues(*world, random, view);
        std::vector<int> counters(1 << world->dimSize);
        for (int row = 1; row <= world->Side(); ++row)
            for (int column = 1; column <= world->Side(); ++column)
                ++counters[static_cast<std::size_t>(
                    StrategyCode(PositionsOf(*world, row, column), world->dimSize))];
        double expected = 0.0;
        for (const int count : counters) {
            if (count == 0) continue;
            const double p = static_cast<double>(count) / kAgents;
            expected -= p * std::log(p);
        }
        EXPECT_EQ(StrategyEntropy(*world), expected) << "DimSize " << item.value;
    }
}

}  // namespace
}  // namespace normgrid
