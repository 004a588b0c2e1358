// Worlds other than the original: their size, vacancies, group share, neighbourhood and share
// rule, the searches on them, and the settled stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "measures.h"
#include "relocation.h"
#include "run.h"
#include "sparse_world.h"
#include "world_checks.h"

namespace sortgrid {
namespace {

using common::RandomSource;
using testing::FakeView;
using testing::IsWhole;

struct ResidentsCase {
    int side;
    double vacancies;
    int residents;
};

constexpr ResidentsCase kResidentsCases[] = {
    {50, 0.2, 2000},                     // the original world
    {10, 0.25, 75},       {7, 0.5, 25},  // 24.5 rounds up
    {5, 0.0, 24},                        // at least one vacant cell
    {5, 1.0, 1},                         // at least one resident
    {2000, 0.2, 3200000},
};

TEST(WorldShape, HoldsTheRoundedShareOfResidentsButAtLeastOneOfEach) {
    for (const auto& c : kResidentsCases) {
        const WorldShape shape{c.side, c.vacancies};
        EXPECT_EQ(shape.Residents(), c.residents) << c.side << " " << c.vacancies;
    }
}

struct ShapeCase {
    WorldShape shape;
    ContentRule rule;
};

const ShapeCase kShapeCases[] = {
    {{5, 0.2, 0.5, Neighbourhood::Four}, {ShareOf::Cells, 0.25}},
    {{5, 0.0, 0.5, Neighbourhood::Eight}, {ShareOf::Occupied, 0.5}},
    {{12, 0.3, 0.3, Neighbourhood::Eight}, {ShareOf::Cells, 0.375}},
    {{17, 0.1, 0.5, Neighbourhood::Four}, {ShareOf::Occupied, 0.6}},
    {{23, 0.5, 0.8, Neighbourhood::Eight}, {ShareOf::Occupied, 0.3}},
    {{64, 0.05, 0.5, Neighbourhood::Four}, {ShareOf::Cells, 0.5}},
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, PlacementFillsTheChosenWorldWhole) {
    const ShapeCase& c = GetParam();
    World world;
    world.SetRule(c.rule);
    RandomSource random(31);
    world.DefaultValues(random, c.shape);
    EXPECT_EQ(world.Side(), c.shape.side);
    EXPECT_EQ(world.ResidentCount(), c.shape.Residents());
    EXPECT_EQ(world.Neighbours(), c.shape.Neighbours());
    EXPECT_TRUE(IsWhole(world));
}

// The candidates the world keeps are the cells a pass over the grid finds, move after move.
TEST_P(Shapes, TheSearchAgreesWithThePassOverTheCellsThroughMoves) {
    const ShapeCase& c = GetParam();
    World world;
    world.SetRule(c.rule);
    RandomSource random(32);
    FakeView view;
    world.DefaultValues(random, c.shape);
    for (int move = 0; move < 300; ++move) {
        const int n =
            static_cast<int>(random.Random(static_cast<std::uint32_t>(world.ResidentCount()))) + 1;
        const int group = world.Residents()[n].group;
        CandidateList listed;
        const int count = CollectCandidates(world, group, c.rule.minimum, listed);
        ASSERT_EQ(world.CountCandidates(group), count) << "move " << move;
        RandomSource replay = random;
        const TargetCell target = FindVacantCell(world, n, c.rule.minimum, random);
        if (count > 0) {
            EXPECT_EQ(target, listed[replay.Random(static_cast<std::uint32_t>(count))]);
        } else {
            EXPECT_TRUE(target.IsNone());
        }
        MoveResident(world, n, target, random, view);
        ASSERT_TRUE(IsWhole(world)) << "after move " << move;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Shapes, ::testing::ValuesIn(kShapeCases));

TEST(GroupShare, OtherChancesDrawAUniformRealInsteadOfTheCoin) {
    for (const double chance : {0.0, 0.3, 1.0}) {
        World world;
        RandomSource random(9), expected(9);
        world.DefaultValues(random, {50, 0.2, chance});
        expected.Reseed();
        expected.Random(50);  // row
        expected.Random(50);  // column
        const int group = expected.Uniform() < chance ? 1 : 2;
        EXPECT_EQ(world.Residents()[1].group, group) << chance;
        EXPECT_EQ(world.Residents()[1].lifetime, static_cast<int>(expected.Random(20)) + 11);
        int groupOne = 0;
        for (const Resident& r : world.Residents()) groupOne += r.group == 1;
        EXPECT_NEAR(groupOne / 2000.0, chance, 0.04) << chance;
    }
}

TEST(Neighbour, TheEightCellNeighbourhoodAddsTheCornersAndWraps) {
    const World world({5, 0.2, 0.5, Neighbourhood::Eight});
    const std::vector<TargetCell> expected = {{1, 5}, {2, 1}, {1, 2}, {5, 1},
                                              {2, 5}, {2, 2}, {5, 2}, {5, 5}};
    std::vector<TargetCell> found;
    for (int k = 1; k <= world.Neighbours(); ++k) found.push_back(world.Neighbour(1, 1, k));
    EXPECT_EQ(found, expected);
}

struct RuleCase {
    Neighbourhood neighbourhood;
    ShareOf shareOf;
    int like, unlike;  // occupied neighbours of the resident's cell
    double share;
    bool contentAtHalf;
};

constexpr RuleCase kRuleCases[] = {
    {Neighbourhood::Four, ShareOf::Cells, 1, 0, 0.25, false},
    {Neighbourhood::Four, ShareOf::Occupied, 1, 0, 1.0, true},
    {Neighbourhood::Four, ShareOf::Occupied, 1, 1, 0.5, true},
    {Neighbourhood::Four, ShareOf::Occupied, 1, 2, 1.0 / 3, false},
    {Neighbourhood::Four, ShareOf::Occupied, 0, 0, 1.0, true},  // nobody around: content
    {Neighbourhood::Eight, ShareOf::Cells, 4, 0, 0.5, true},
    {Neighbourhood::Eight, ShareOf::Cells, 3, 5, 0.375, false},
    {Neighbourhood::Eight, ShareOf::Occupied, 3, 3, 0.5, true},
    {Neighbourhood::Eight, ShareOf::Occupied, 0, 8, 0.0, false},
};

TEST(ContentRule, ShareCountedOverTheChosenCells) {
    for (const auto& c : kRuleCases) {
        World world({9, 0.2, 0.5, c.neighbourhood});
        world.SetRule({c.shareOf, 0.5});
        world.Settle(1, Resident{1, 5, 5, 20});
        int n = 2;
        for (int k = 1; k <= c.like + c.unlike; ++k) {
            const TargetCell cell = world.Neighbour(5, 5, k);
            world.Settle(n++, Resident{static_cast<std::uint8_t>(k <= c.like ? 1 : 2), cell.row,
                                       cell.column, 20});
        }
        const std::string label =
            std::to_string(c.like) + " like, " + std::to_string(c.unlike) + " unlike";
        EXPECT_DOUBLE_EQ(NeighbourShare(world, 5, 5, 1), c.share) << label;
        EXPECT_EQ(IsContent(world, 1, 0.5), c.contentAtHalf) << label;
    }
}

TEST(Measures, FollowTheChosenNeighbourhoodAndRule) {
    // One resident of group 1 with a like neighbour at a corner and an unlike one at a side.
    World world({9, 0.2, 0.5, Neighbourhood::Eight});
    world.SetRule({ShareOf::Occupied, 0.5});
    world.Settle(1, Resident{1, 5, 5, 20});
    world.Settle(2, Resident{1, 6, 6, 20});
    world.Settle(3, Resident{2, 5, 4, 20});
    // Resident 1: one like of two; 2: one like of one (3 is not its neighbour); 3: none of one.
    EXPECT_DOUBLE_EQ(SimilarShare(world).value(), 2.0 / 4.0);
    EXPECT_DOUBLE_EQ(ContentShare(world, 0.5), 2.0 / 3.0);
}

// A small world frozen from the start: residents who want all four neighbours like set out
// every round, but the one vacant cell is no better. Only the settled stop ends such a run
// before its round limit, and its last round line still counts those who set out.
std::vector<std::string> FrozenRun(bool untilSettled) {
    FakeView view;
    view.rounds = 200;
    view.minimum = 1.0;
    view.world.size = 5;
    view.world.vacancies = 0.04;  // one vacant cell
    view.world.untilSettled = untilSettled;
    World world;
    RandomSource random(5);
    RunSimulation(world, random, view);
    return view.log;
}

TEST(UntilSettled, EndsAFrozenRunAfterItsFirstRoundWithoutAMove) {
    EXPECT_EQ(FrozenRun(false).size(), 201u);
    const auto log = FrozenRun(true);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0], "1 : 0");
    EXPECT_EQ(log[0].rfind("1 : ", 0), 0u);
    EXPECT_EQ(log[1], "Normal End of Job");
}

struct SettledCase {
    bool untilSettled;
    int movedCount, relocatedCount;
    bool stops;
};

constexpr SettledCase kSettledCases[] = {
    {true, 7, 0, true},    // seven set out, none moved: settled
    {true, 7, 3, false},   // some moved
    {false, 7, 0, false},  // without the choice only the original rules stop the run
};

TEST(UntilSettled, ReportRoundStopsOnNoMovesAndStillReportsThoseWhoSetOut) {
    for (const auto& c : kSettledCases) {
        FakeView view;
        view.lifeTime = true;
        view.world.untilSettled = c.untilSettled;
        RunState run;
        run.roundsToRun = 50;
        run.roundCounter = 3;
        run.movedCount = c.movedCount;
        run.relocatedCount = c.relocatedCount;
        ReportRound(run, view);
        EXPECT_EQ(run.stopFlag, c.stops);
        EXPECT_EQ(view.log, std::vector<std::string>{"3 : " + std::to_string(c.movedCount)});
    }
}

}  // namespace
}  // namespace sortgrid
