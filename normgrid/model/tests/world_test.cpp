#include "world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "choices.h"
#include "fake_run_view.h"

namespace normgrid {
namespace {

using testing::FakeRunView;

// Gives one digit per position, position 1 leftmost, so that a failed comparison shows the whole
// strategy. Adding to '0' yields a digit only for values 0..9.
std::string Positions(const StrategyBits& strategy, int count) {
    std::string text;
    for (int position = 1; position <= count; ++position)
        text += static_cast<char>('0' + strategy[position]);
    return text;
}

class DefaultValuesDraws : public ::testing::TestWithParam<int> {};

// The bits come from 25,000 draws of a freshly reseeded source, Row outer, Column inner,
// position innermost, and a bit is 1 when its draw is at least the threshold.
TEST_P(DefaultValuesDraws, ReseedsThenDrawsEveryPositionInOrder) {
    const double threshold = kInitialDist.window.Value(GetParam());
    FakeRunView view;
    view.initialDist = threshold;
    auto world = std::make_unique<World>();
    common::RandomSource random(41);
    common::RandomSource expected = random;

    DefaultValues(*world, random, view);

    expected.Reseed();
    int ones = 0;
    for (int row = 1; row <= kSide; ++row) {
        for (int column = 1; column <= kSide; ++column) {
            const StrategyBits strategy = PositionsOf(*world, row, column);
            for (int position = 1; position <= kStrategyPositions; ++position) {
                const int bit = expected.Uniform() >= threshold ? 1 : 0;
                ASSERT_EQ(strategy[position], bit) << row << "," << column << "," << position;
                ones += bit;
            }
        }
    }
    EXPECT_EQ(random.Next(), expected.Next()) << "not exactly 25,000 draws";
    // About half the bits are 1 with "Initial Dist" 0.5, about 60 % with 0.4.
    EXPECT_NEAR(ones / 25000.0, 1.0 - threshold, 0.02);
}

INSTANTIATE_TEST_SUITE_P(InitialDistItems, DefaultValuesDraws, ::testing::Values(0, 1));

TEST(DefaultValues, ResetsTablesAndScoresOfAnUsedWorld) {
    auto world = std::make_unique<World>();
    world->scores.Fill(-17);
    world->punishmentTables.Fill({{{1, 1}, {1, 1}, {1, 1}}});
    RecheckTables(*world);
    ASSERT_FALSE(world->initialTables);
    FakeRunView view;
    common::RandomSource random(5);
    DefaultValues(*world, random, view);
    EXPECT_TRUE(world->initialTables);
    for (const std::int32_t score : world->scores) ASSERT_EQ(score, 0);
    for (const PunishmentRows& table : world->punishmentTables) {
        for (int distance = 0; distance <= 2; ++distance)
            ASSERT_EQ(PunishmentLevel(table, distance), distance);
    }
}

struct DimSizeCase {
    int dimSize;
    // Always ten characters, whatever dimSize is, so positions beyond it are compared too.
    const char* prototypes[4];  // positions 1..10 of P1..P4

    friend void PrintTo(const DimSizeCase& c, std::ostream* os) { *os << "DimSize" << c.dimSize; }
};

class DefaultValuesDimSize : public ::testing::TestWithParam<DimSizeCase> {};

// Each case starts from a world set up with DimSize 2 first, so positions beyond DimSize keep
// what the earlier initialisation left and the ten positions of DimSize 10 are all rewritten.
TEST_P(DefaultValuesDimSize, SetsDimSizeAndPrototypes) {
    const DimSizeCase& c = GetParam();
    auto world = std::make_unique<World>();
    common::RandomSource random(9);
    FakeRunView view;
    view.dimSize = 2;
    DefaultValues(*world, random, view);
    view.dimSize = c.dimSize;
    DefaultValues(*world, random, view);

    EXPECT_EQ(world->dimSize, c.dimSize);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(Positions(world->prototypes[k], kStrategyPositions), c.prototypes[k - 1])
            << "P" << k;
    // DefaultValues writes prototypeMatchMin for DimSize 10 only, so the other cases have no value
    // to check.
    if (c.dimSize == 10) {
        EXPECT_EQ(world->prototypeMatchMin, 6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, DefaultValuesDimSize,
    ::testing::Values(DimSizeCase{2, {"1100000000", "0000000000", "1000000000", "0100000000"}},
                      DimSizeCase{4, {"1111000000", "0000000000", "1100000000", "0011000000"}},
                      DimSizeCase{10, {"1111111111", "0000000000", "1111100000", "0000011111"}}));

TEST(PunishmentLevel, ReadsARowAsTwoBitsAndFarDistancesAsDistanceTwo) {
    // The rows read as binary 01, 10 and 11, giving levels 1, 2 and 3. None equals its own
    // distance, so returning the distance itself would fail.
    constexpr PunishmentRows kTable{{{0, 1}, {1, 0}, {1, 1}}};
    EXPECT_EQ(PunishmentLevel(kTable, 0), 1);
    EXPECT_EQ(PunishmentLevel(kTable, 1), 2);
    EXPECT_EQ(PunishmentLevel(kTable, 2), 3);
    for (int distance = 3; distance <= kStrategyPositions; ++distance)
        EXPECT_EQ(PunishmentLevel(kTable, distance), 3) << distance;
    // Distance 4 is cut to 2, whose initial row {1, 0} gives 2 x 1 + 0 = 2.
    EXPECT_EQ(PunishmentLevel(kInitialPunishmentTable, 4), 2);
}

TEST(StrategyCode, ReadsPositionOneAsTheMostSignificantBitOfDimSizePositions) {
    StrategyBits strategy;
    for (int position = 1; position <= kStrategyPositions; ++position)
        strategy[position] = position % 2;  // 1010101010
    EXPECT_EQ(StrategyCode(strategy, 2), 0b10);
    EXPECT_EQ(StrategyCode(strategy, 4), 0b1010);
    EXPECT_EQ(StrategyCode(strategy, 10), 0b1010101010);
    // Position 2 was 0, so the code of the first two positions goes from 10 to 11.
    strategy[2] = 7;  // any nonzero byte reads as 1
    EXPECT_EQ(StrategyCode(strategy, 2), 0b11);
}

TEST(CellOfAgent, NumbersAgentsDownTheRowsOfEachColumn) {
    struct Case {
        int agent, row, column;
    };
    // The cases sit where a column ends and the next begins: agent 50 gives 49 mod 50 = 49, hence
    // row 50 of column 1, while agent 51 gives 50 mod 50 = 0 and 50 div 50 = 1, hence row 1 of
    // column 2.
    for (const Case c :
         {Case{1, 1, 1}, Case{50, 50, 1}, Case{51, 1, 2}, Case{52, 2, 2}, Case{2500, 50, 50}}) {
        const CellPosition cell = CellOfAgent(c.agent);
        EXPECT_EQ(cell.row, c.row) << c.agent;
        EXPECT_EQ(cell.column, c.column) << c.agent;
    }
}

}  // namespace
}  // namespace normgrid
