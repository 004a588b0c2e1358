// The rules' choices: the residents' lifetime, how a target is judged, where a mover goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "relocation.h"
#include "run.h"
#include "sparse_world.h"
#include "world_checks.h"

namespace sortgrid {
namespace {

using common::RandomSource;
using testing::IsWhole;
using testing::SparseWorld;

// Whether `random` has made exactly one draw of Random(n) more than `before` made, and that
// draw gave `item`; `n` 0: no draw at all.
bool DrewOnce(RandomSource random, RandomSource before, std::uint32_t n, std::uint32_t item) {
    if (n != 0 && before.Random(n) != item) return false;
    return random.Next() == before.Next();
}

using JudgedAfterMove = SparseWorld;

// A lone resident is the one like neighbour of the four cells around it: judged as they
// stand they are candidates, judged after its move none is.
TEST_F(JudgedAfterMove, TheMoverNoLongerCountsAroundItsOldCell) {
    Place(1, 1, 10, 10);
    EXPECT_EQ(world.CountCandidates(1), 4);
    world.Lift(1);
    EXPECT_EQ(world.CountCandidates(1), 0);
    EXPECT_FALSE(world.IsVacant(10, 10));  // its own cell is no target either
    EXPECT_EQ(world.Grid().at(10, 10), 0);
    world.Land(1, 10, 10);
    EXPECT_EQ(world.CountCandidates(1), 4);
    EXPECT_EQ(world.Grid().at(10, 10), 1);
    EXPECT_TRUE(FindVacantCell(world, 1, 0.25, random).row != 0);
}

// Lifting and landing leave the world whole and as Relocate leaves it, move after move.
TEST(LiftAndLand, AgreeWithRelocateThroughManyMoves) {
    World lifted;
    RandomSource random(8);
    lifted.DefaultValues(random);
    World relocated = lifted;
    for (int move = 0; move < 300; ++move) {
        const int n = static_cast<int>(random.Random(kResidents)) + 1;
        lifted.Lift(n);
        const TargetCell target = FindAnyVacantCell(lifted, random);
        if (move % 3 == 0) {
            lifted.Land(n, lifted.Residents()[n].row, lifted.Residents()[n].column);
        } else {
            lifted.Land(n, target.row, target.column);
            relocated.Relocate(n, target.row, target.column);
        }
        ASSERT_TRUE(IsWhole(lifted)) << "move " << move;
        ASSERT_TRUE(
            std::equal(lifted.Grid().begin(), lifted.Grid().end(), relocated.Grid().begin()));
        ASSERT_EQ(lifted.CountCandidates(1), relocated.CountCandidates(1));
        ASSERT_EQ(lifted.CountCandidates(2), relocated.CountCandidates(2));
    }
}

struct NearestCase {
    const char* name;
    Neighbourhood neighbourhood;
    bool lifted;
    TargetCell mover;
    TargetCell helper;                // a resident of the mover's group elsewhere
    std::vector<TargetCell> nearest;  // the tied nearest cells, in the order of the draw
};

// At Minimum 0.1 the candidates are the cells next to a like resident. Worked out: four
// neighbours measure rows plus columns apart, eight the larger of the two, each the shorter
// way round the world (side 50).
const NearestCase kNearestCases[] = {
    {"the four cells around the mover, tied",
     Neighbourhood::Four,
     false,
     {10, 10},
     {20, 20},
     {{9, 10}, {10, 9}, {10, 11}, {11, 10}}},
    // Lifted, the helper's cells (19, 20) and (20, 19) are 9 + 10 away, (21, 20) and
    // (20, 21) 11 + 10.
    {"judged after the move, only the helper's",
     Neighbourhood::Four,
     true,
     {10, 10},
     {20, 20},
     {{19, 20}, {20, 19}}},
    // (50, 50)'s cells (50, 1) and (1, 50) lie one step across the edges from (1, 1).
    {"across the edges", Neighbourhood::Four, true, {1, 1}, {50, 50}, {{50, 1}, {1, 50}}},
    // Around (13, 14): (12, 13) is max(2, 3) = 3 away, (13, 13) max(3, 3) = 3; rows plus
    // columns would make them 5 and 6.
    {"eight neighbours: the larger distance",
     Neighbourhood::Eight,
     true,
     {10, 10},
     {13, 14},
     {{12, 13}, {13, 13}}},
};

class NearestCell : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestCell, IsTheNearestCandidateWithTiesDrawn) {
    const NearestCase& c = GetParam();
    World world(WorldShape{.neighbourhood = c.neighbourhood});
    world.SetRule({ShareOf::Cells, 0.1});  // one like neighbour of four or of eight
    for (const auto& [n, cell] : {std::pair{1, c.mover}, std::pair{2, c.helper}})
        world.Settle(n, {.group = 1, .row = cell.row, .column = cell.column, .lifetime = 20});
    if (c.lifted) world.Lift(1);
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        RandomSource random(seed);
        const RandomSource before = random;
        const TargetCell target = FindNearestCell(world, 1, 0.1, random);
        const auto ties = static_cast<std::uint32_t>(c.nearest.size());
        RandomSource replay = before;
        const std::uint32_t item = ties > 1 ? replay.Random(ties) : 0;
        EXPECT_EQ(target, c.nearest[item]) << c.name;
        EXPECT_TRUE(DrewOnce(random, before, ties > 1 ? ties : 0, item)) << c.name;
        // A Minimum other than the world's rule searches the same way without its sets.
        RandomSource again = before;
        EXPECT_EQ(FindNearestCell(world, 1, 0.12, again), target) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NearestCell, ::testing::ValuesIn(kNearestCases));

TEST_F(SparseWorld, WithoutACandidateTheNearestSearchDrawsNothing) {
    Place(1, 1, 10, 10);
    world.Lift(1);
    const RandomSource before = random;
    EXPECT_TRUE(FindNearestCell(world, 1, 0.25, random).IsNone());
    EXPECT_TRUE(DrewOnce(random, before, 0, 0));
}

TEST_F(SparseWorld, AnyVacantCellIsTheKthOfOneDraw) {
    Place(1, 1, 1, 1);
    Place(2, 2, 1, 3);
    const int vacant = world.VacantCount();
    ASSERT_EQ(vacant, kCells - 2);
    const RandomSource before = random;
    RandomSource replay = before;
    const auto k = replay.Random(static_cast<std::uint32_t>(vacant));
    // Counted row by row, cells (1, 1) and (1, 3) taken: the k-th vacant cell (from 0).
    const int index = static_cast<int>(k) + (k >= 1 ? 1 : 0) + (k >= 2 ? 1 : 0);
    const TargetCell expected{static_cast<std::uint16_t>(index / kSide + 1),
                              static_cast<std::uint16_t>(index % kSide + 1)};
    EXPECT_EQ(FindTarget(world, 1, 0.25, MoveRule::AnyVacant, random), expected);
    EXPECT_TRUE(DrewOnce(random, before, static_cast<std::uint32_t>(vacant),
                         static_cast<std::uint32_t>(k)));
}

// A run positioned at its first visit, visiting resident 1 first.
class RuleVisit : public SparseWorld {
  protected:
    RuleVisit() {
        run.visitingOrder.Resize(world.ResidentCount());
        std::iota(run.visitingOrder.begin(), run.visitingOrder.end(), 1);
        run.iteration = 1;
    }
    RunState run;
};

TEST_F(RuleVisit, WithoutTheResidentsLifetimeAContentResidentStaysAndKeepsItsCount) {
    Place(1, 1, 10, 10, 1);
    Place(2, 1, 10, 11);  // content at Minimum 0.25
    run.residentsAge = false;
    VisitResident(run, world, random, view);
    EXPECT_EQ(run.movedCount, 0);
    EXPECT_EQ(world.Grid().at(10, 10), 1);
    EXPECT_EQ(world.Residents()[1].lifetime, 1);
}

// Judged as it stands, the mover's own neighbour cell (10, 11) next to a like resident at
// (10, 12) looks like a cell of two like neighbours out of four, which reaches 0.5; judged
// after the move it has one, and the mover finds no cell and stays.
TEST_F(RuleVisit, JudgedAfterTheMoveTheMoverNoLongerCountsItself) {
    for (const TargetJudged judged : {TargetJudged::BeforeMove, TargetJudged::AfterMove}) {
        world.ClearGrid();
        Place(1, 1, 10, 10);
        Place(2, 1, 10, 12);
        view.minimum = 0.5;
        world.SetRule({ShareOf::Cells, 0.5});
        run.targetJudged = judged;
        run.movedCount = 0;
        VisitResident(run, world, random, view);
        EXPECT_EQ(run.movedCount, 1);
        if (judged == TargetJudged::BeforeMove) {
            EXPECT_EQ(run.targetCell, (TargetCell{10, 11}));
            EXPECT_EQ(world.Grid().at(10, 11), 1);
        } else {
            EXPECT_TRUE(run.targetCell.IsNone());
            EXPECT_EQ(world.Grid().at(10, 10), 1);
            EXPECT_TRUE(world.IsVacant(10, 11));
        }
    }
}

TEST(ClassicForm, SetsItsFourRulesAndLeavesTheMoveRuleFree) {
    Choices classic;
    classic.form = Form::Classic;
    classic.moveTo = MoveRule::AnyVacant;
    EXPECT_EQ(classic.Shape().neighbourhood, Neighbourhood::Eight);
    EXPECT_EQ(classic.Rule().shareOf, ShareOf::Occupied);
    EXPECT_EQ(classic.TargetJudgedInForce(), TargetJudged::AfterMove);
    EXPECT_FALSE(classic.ResidentsAge());
    EXPECT_EQ(ChoicesConflict(classic), "");
    EXPECT_TRUE(Choices{}.ResidentsAge());
    // A rule it sets, given at another value, is refused rather than replaced.
    classic.likeShareOf = ShareOf::Occupied;
    EXPECT_NE(ChoicesConflict(classic).find("--like-share-of"), std::string::npos);
}

struct PreferenceCase {
    double minimum2, maximum;
    int like;                 // like neighbours of four, the others vacant
    bool content1, content2;  // at the run's Minimum 0.25
};

// Group 2's own Minimum and the upper bound, worked out for four neighbours counted over cells.
constexpr PreferenceCase kPreferenceCases[] = {
    {-1.0, 1.0, 1, true, true},  // the original: both groups at 0.25, no upper bound
    {0.5, 1.0, 1, true, false},  // group 2 needs 2 of 4
    {0.5, 1.0, 2, true, true},   {-1.0, 0.75, 4, false, false},  // 4 of 4 is more than the Maximum
    {-1.0, 0.75, 3, true, true},  // equality is content at the upper bound too
    {0.0, 0.5, 0, false, true},   // group 2 content alone, group 1 not
};

class Preferences : public SparseWorld, public ::testing::WithParamInterface<PreferenceCase> {};

TEST_P(Preferences, AGroupsMinimumAndTheMaximumBoundTheContentShare) {
    const PreferenceCase& c = GetParam();
    world.SetRule({ShareOf::Cells, 0.25, c.maximum, {c.minimum2, -1.0, -1.0, -1.0}});
    for (int group = 1; group <= kGroups; ++group) {
        world.ClearGrid();
        Place(1, group, 10, 10);
        for (int k = 1; k <= c.like; ++k) {
            const TargetCell cell = world.Neighbour(10, 10, k);
            Place(k + 1, group, cell.row, cell.column);
        }
        const bool content = group == 1 ? c.content1 : c.content2;
        EXPECT_EQ(IsContent(world, 1, 0.25), content) << group;
        // The candidate cells follow the same rule: (10, 10) vacant again has the same count.
        world.Lift(1);
        world.Land(1, 10, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Preferences, ::testing::ValuesIn(kPreferenceCases));

// A whole run of moves with both bounds: the world's sets of candidates agree with the rule.
TEST(Preferences, TheCandidateSetsFollowBothBoundsThroughARun) {
    World world;
    RandomSource random(5);
    world.SetRule({ShareOf::Occupied, 0.3, 0.8, {0.6, -1.0, -1.0, -1.0}});
    world.DefaultValues(random);
    testing::FakeView view;
    for (int move = 0; move < 300; ++move) {
        const int n = static_cast<int>(random.Random(kResidents)) + 1;
        MoveResident(world, n, FindVacantCell(world, n, 0.3, random), random, view);
        ASSERT_TRUE(IsWhole(world)) << "after move " << move;
    }
}

struct RadiusCase {
    Neighbourhood neighbourhood;
    int radius;
    int neighbours;
};

// Worked out: four at radius R has 2R(R + 1) cells (4, 12, 24, 40, 60), eight (2R + 1)^2 - 1.
constexpr RadiusCase kRadiusCases[] = {
    {Neighbourhood::Four, 1, 4},   {Neighbourhood::Eight, 1, 8}, {Neighbourhood::Four, 2, 12},
    {Neighbourhood::Eight, 2, 24}, {Neighbourhood::Four, 5, 60}, {Neighbourhood::Eight, 5, 120},
};

class Radius : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(Radius, TheNeighboursAreEveryCellWithinTheRadiusOnce) {
    const RadiusCase& c = GetParam();
    const WorldShape shape{.side = 20, .neighbourhood = c.neighbourhood, .radius = c.radius};
    ASSERT_EQ(shape.Neighbours(), c.neighbours);
    World world(shape);
    ASSERT_EQ(world.Neighbours(), c.neighbours);
    std::vector<TargetCell> found;
    for (int k = 1; k <= world.Neighbours(); ++k) {
        const TargetCell cell = world.Neighbour(2, 3, k);  // near a corner: steps wrap round
        if (k <= (c.neighbourhood == Neighbourhood::Four ? 4 : 8)) {
            const auto& step = kNeighbourSteps[static_cast<std::size_t>(k - 1)];
            EXPECT_EQ(cell.row, (2 + step[0] + 19) % 20 + 1);
            EXPECT_EQ(cell.column, (3 + step[1] + 19) % 20 + 1);
        }
        // The shorter way round: rows and columns apart.
        const int dr = std::min(std::abs(cell.row - 2), 20 - std::abs(cell.row - 2));
        const int dc = std::min(std::abs(cell.column - 3), 20 - std::abs(cell.column - 3));
        const int far = c.neighbourhood == Neighbourhood::Four ? dr + dc : std::max(dr, dc);
        EXPECT_GE(far, 1);
        EXPECT_LE(far, c.radius);
        found.push_back(cell);
    }
    std::sort(found.begin(), found.end(), [](TargetCell a, TargetCell b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
}

INSTANTIATE_TEST_SUITE_P(Table, Radius, ::testing::ValuesIn(kRadiusCases));

// At radius 2 over four neighbours a like resident two columns away is one like neighbour of
// twelve cells, and the world stays whole through a run of moves.
TEST(Radius, CountsTheFartherCellsThroughARun) {
    World world(WorldShape{.radius = 2});
    world.Settle(1, {.group = 1, .row = 10, .column = 10, .lifetime = 20});
    world.Settle(2, {.group = 1, .row = 10, .column = 12, .lifetime = 20});
    world.Settle(3, {.group = 2, .row = 11, .column = 11, .lifetime = 20});
    EXPECT_EQ(world.LikeNeighbours(10, 10, 1), 1);
    EXPECT_EQ(world.OccupiedNeighbours(10, 10), 2);
    EXPECT_DOUBLE_EQ(NeighbourShare(world, 10, 10, 1), 1.0 / 12.0);

    RandomSource random(6);
    world.SetRule({ShareOf::Occupied, 0.5});
    world.DefaultValues(random);
    testing::FakeView view;
    for (int move = 0; move < 200; ++move) {
        const int n = static_cast<int>(random.Random(kResidents)) + 1;
        world.Lift(n);
        MoveResident(world, n, FindNearestCell(world, n, 0.5, random), random, view, true);
        ASSERT_TRUE(IsWhole(world)) << "after move " << move;
    }
}

struct SharesCase {
    int groups;
    double share1;
    std::array<double, 3> named;  // groups 2..4, below 0: unnamed
    std::array<double, kMostGroups> shares;
};

// Worked out: the groups without a chance of their own split what the named ones leave with
// the last group.
constexpr SharesCase kSharesCases[] = {
    {2, 0.5, {-1, -1, -1}, {0.5, 0.5, 0, 0, 0}},
    {2, 0.3, {-1, -1, -1}, {0.3, 0.7, 0, 0, 0}},
    {3, 0.3, {0.6, -1, -1}, {0.3, 0.6, 0.1, 0, 0}},  // group 3 is the last: the rest
    {3, 0.5, {-1, -1, -1}, {0.5, 0.25, 0.25, 0, 0}},
    {4, 0.5, {0.1, -1, -1}, {0.5, 0.1, 0.2, 0.2, 0}},
    {5, 0.2, {0.2, 0.2, 0.2}, {0.2, 0.2, 0.2, 0.2, 0.2}},
};

TEST(Groups, TheSharesOfEachGroup) {
    for (const SharesCase& c : kSharesCases) {
        const WorldShape shape{.groupShare = c.share1, .groups = c.groups, .groupShares = c.named};
        const auto shares = shape.Shares();
        for (std::size_t g = 0; g < kMostGroups; ++g)
            EXPECT_NEAR(shares[g], c.shares[g], 1e-12) << c.groups << " groups, group " << g + 1;
    }
}

// Five groups placed by their chances, and the world whole through a run of moves: the sets of
// candidates of every group follow the grid.
TEST(Groups, FiveGroupsArePlacedByTheirChancesAndStayWhole) {
    const WorldShape shape{.groupShare = 0.4, .groups = 5, .groupShares = {0.3, -1, -1}};
    World world(shape);
    RandomSource random(12);
    world.SetRule({ShareOf::Occupied, 0.4, 1.0, {0.5, -1.0, 0.3, -1.0}});
    world.DefaultValues(random);
    std::array<int, kMostGroups> placed{};
    for (const Resident& resident : world.Residents()) ++placed[resident.group - 1u];
    const std::array<double, kMostGroups> expected = {0.4, 0.3, 0.1, 0.1, 0.1};
    for (std::size_t g = 0; g < kMostGroups; ++g)
        EXPECT_NEAR(placed[g] / static_cast<double>(kResidents), expected[g], 0.03) << g + 1;
    ASSERT_TRUE(IsWhole(world));
    testing::FakeView view;
    for (int move = 0; move < 300; ++move) {
        const int n = static_cast<int>(random.Random(kResidents)) + 1;
        MoveResident(world, n, FindVacantCell(world, n, 0.4, random), random, view);
        ASSERT_TRUE(IsWhole(world)) << "after move " << move;
    }
}

}  // namespace
}  // namespace sortgrid
