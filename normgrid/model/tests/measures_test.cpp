#include "measures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "adjustment.h"
#include "fake_run_view.h"

namespace normgrid {
namespace {

/// A world of DimSize `dimSize` whose agent at (row, column) holds the strategy `code(row,
/// column)` (position 1 the most significant bit) in positions 1..dimSize, and 1 in the
/// positions beyond, which take no part.
template <typename Code>
std::unique_ptr<World> PaintedWorld(int dimSize, Code code) {
    auto world = std::make_unique<World>();
    world->dimSize = static_cast<std::uint8_t>(dimSize);
    for (int row = 1; row <= kSide; ++row) {
        for (int column = 1; column <= kSide; ++column) {
            StrategyBits strategy;
            const int value = code(row, column);
            for (int position = 1; position <= kStrategyPositions; ++position) {
                strategy[position] = static_cast<std::uint8_t>(
                    position > dimSize ? 1 : value >> (dimSize - position) & 1);
            }
            SetPositions(*world, row, column, strategy);
        }
    }
    return world;
}

TEST(RoundMeasures, AWorldOfOneStrategyAgreesFully) {
    const auto world = PaintedWorld(4, [](int, int) { return 9; });
    RunState run;
    run.roundCounter = 3;
    run.changedCount = 17;
    run.entropy = 0.0;
    const RoundMeasures m = MeasureRound(run, *world);
    EXPECT_EQ(m.round, 3);
    EXPECT_EQ(m.kept, 17);
    EXPECT_EQ(m.strategies, 1);
    EXPECT_DOUBLE_EQ(m.topShare, 1.0);
    EXPECT_DOUBLE_EQ(m.agreement, 1.0);
}

// Opposite strategies 00 and 11 on a checkerboard: every neighbour differs in both positions.
// Positions beyond DimSize hold 1 everywhere and count in neither measure.
TEST(RoundMeasures, ACheckerboardOfOppositeStrategiesAgreesNowhere) {
    const auto world = PaintedWorld(2, [](int row, int column) { return (row + column) % 2 * 3; });
    RunState run;  // the set-up: round 0
    const RoundMeasures m = MeasureRound(run, *world);
    EXPECT_EQ(m.kept, std::nullopt);
    EXPECT_EQ(m.strategies, 2);
    EXPECT_DOUBLE_EQ(m.topShare, 0.5);
    EXPECT_DOUBLE_EQ(m.agreement, 0.0);
}

// The agreement of a drawn world, against the comparisons that the agents' turns make.
class AgreementAsATurnCountsIt : public ::testing::TestWithParam<int> {};

TEST_P(AgreementAsATurnCountsIt, OnADrawnWorld) {
    testing::FakeRunView view;
    view.dimSize = GetParam();
    auto world = std::make_unique<World>();
    common::RandomSource random(5);
    DefaultValues(*world, random, view);
    // Some agents share strategies with their neighbours, as after a few rounds.
    for (int row = 1; row <= kSide; row += 3)
        world->packedStrategies.at(row, 7) = world->packedStrategies.at(row, 8);

    double sum = 0.0;
    for (int row = 1; row <= kSide; ++row)
        for (int column = 1; column <= kSide; ++column)
            sum += CompareWithNeighbours(*world, row, column).agreement;
    const RoundMeasures m = MeasureRound(RunState{}, *world);
    EXPECT_DOUBLE_EQ(m.agreement, sum / kAgents / (4.0 * world->dimSize));
    EXPECT_GT(m.strategies, 1);
}

INSTANTIATE_TEST_SUITE_P(DimSizes, AgreementAsATurnCountsIt, ::testing::Values(10, 4, 2));

TEST(RoundMeasures, RowFollowsTheHeader) {
    common::ChosenMeasureGroups().Choose({std::string(kDomainsGroup)});
    std::string out;
    kMeasures.AppendRow(out, {.round = 0,
                              .kept = std::nullopt,
                              .entropy = 1.3862943611198906,
                              .strategies = 4,
                              .topShare = 0.2608,
                              .agreement = 0.5,
                              .domains = 7,
                              .domainSize = 12.5,
                              .largestDomain = 0.25,
                              .frozenRound = std::nullopt});
    kMeasures.AppendRow(out, {.round = 1,
                              .kept = 261,
                              .entropy = 0.25,
                              .strategies = 3,
                              .topShare = 1.0,
                              .agreement = 0.0,
                              .domains = 1,
                              .domainSize = 2500.0,
                              .largestDomain = 1.0,
                              .frozenRound = 1});
    EXPECT_EQ(out,
              "0,,1.386294,4,0.260800,0.500000,7,12.500000,0.250000,\n"
              "1,261,0.250000,3,1.000000,0.000000,1,2500.000000,1.000000,1\n");
    common::ChosenMeasureGroups().Choose({});
}

}  // namespace
}  // namespace normgrid
