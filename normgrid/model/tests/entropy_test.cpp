#include "entropy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "fake_run_view.h"
#include "log_line.h"

namespace normgrid {
namespace {

std::string Formatted(double entropy) {
    return std::string(common::LogLine().AppendFixed4(entropy).Text());
}

TEST(StrategyEntropy, IsZeroWhenAllAgentsHoldTheSameStrategy) {
    auto world = std::make_unique<World>();
    world->DimSize = 4;
    for (AgentCell& cell : world->StrategyGrid) cell.Strategy[2] = 1;
    Repack(*world);
    EXPECT_EQ(StrategyEntropy(*world), 0.0);
    EXPECT_EQ(Formatted(StrategyEntropy(*world)), "0.0000");
}

TEST(StrategyEntropy, CountsOnlyPositionsOneToDimSize) {
    auto world = std::make_unique<World>();
    world->DimSize = 2;
    int agent = 0;
    for (AgentCell& cell : world->StrategyGrid) cell.Strategy[3 + agent++ % 8] = 1;
    Repack(*world);
    EXPECT_EQ(StrategyEntropy(*world), 0.0);
}

TEST(StrategyEntropy, ReachesItsBoundLnFourWhenTheFourCodesOfDimSizeTwoAreEqual) {
    auto world = std::make_unique<World>();
    world->DimSize = 2;
    int agent = 0;
    for (AgentCell& cell : world->StrategyGrid) {
        cell.Strategy[1] = static_cast<std::uint8_t>(agent / 2 % 2);
        cell.Strategy[2] = static_cast<std::uint8_t>(agent % 2);
        ++agent;
    }
    Repack(*world);
    EXPECT_NEAR(StrategyEntropy(*world), std::log(4.0), 1e-12);
    EXPECT_EQ(Formatted(StrategyEntropy(*world)), "1.3863");
}

TEST(StrategyEntropy, StaysBelowLnTwoToTheDimSizeForRandomWorlds) {
    auto world = std::make_unique<World>();
    common::RandomSource random(12);
    testing::FakeRunView view;
    for (const auto& item : kDimSizeChoice.items) {
        view.dimSize = item.value;
        DefaultValues(*world, random, view);
        const double entropy = StrategyEntropy(*world);
        EXPECT_GT(entropy, 0.0);
        EXPECT_LE(entropy, world->DimSize * std::log(2.0) + 1e-12);
    }
}

}  // namespace
}  // namespace normgrid
