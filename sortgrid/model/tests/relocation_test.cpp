/*
 * Checks the search for a vacant cell and the move that follows it, starting from the share rule
 * both rest on. Most tests place a few residents by hand on an otherwise empty grid, while one
 * long test starts from a full population and compares the search with a plain pass over the cells
 * before each move. The random draws are checked too: a copy of the generator is replayed to show
 * which value was used and that nothing more was drawn. The target passes from search to move as a
 * TargetCell, and one that is none makes the move change nothing.
 */
#include "relocation.h"

#include <gtest/gtest.h>

#include <vector>

#include "sparse_world.h"
#include "world_checks.h"

namespace sortgrid {
namespace {

using common::RandomSource;
using testing::IsWhole;
using testing::SparseWorld;

// CollectCandidates returns how many entries it found, and the entries count from 1. Copying just
// those into a vector lets the tests compare both contents and order.
std::vector<TargetCell> Listed(const CandidateList& candidates, int count) {
    std::vector<TargetCell> cells;
    for (int k = 1; k <= count; ++k) cells.push_back(candidates[k]);
    return cells;
}

std::vector<TargetCell> Candidates(const World& world, int group, double minimum) {
    CandidateList candidates;
    return Listed(candidates, CollectCandidates(world, group, minimum, candidates));
}

// The search as the rule states it: every cell, row by row, the share of each vacant one.
std::vector<TargetCell> PlainScan(const World& world, int group, double minimum) {
    // Rows run outside columns because the collected list is compared in order too: FindVacantCell
    // picks by position, so the same cells in another order would give another target for the same
    // draw.
    std::vector<TargetCell> cells;
    for (int row = 1; row <= kSide; ++row)
        for (int column = 1; column <= kSide; ++column)
            if (world.Grid().at(row, column) == 0 &&
                NeighbourShare(world, row, column, group) >= minimum)
                cells.push_back(
                    {static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)});
    return cells;
}

// Whether `random` has made exactly `draws` draws of Random(n) more than `before`.
bool DrewTimes(RandomSource random, RandomSource before, int draws, std::uint32_t n) {
    // Both generators are copies, so the check does not advance the caller's. An equal next value
    // after the replay shows that the two streams stand at the same point.
    for (int i = 0; i < draws; ++i) before.Random(n);
    return random.Next() == before.Next();
}

struct ShareCase {
    std::array<int, 4> neighbourGroups;  // in neighbour order; 0 leaves the cell vacant
    double share;                        // for group 1
    bool contentAtQuarter, contentAtHalf;
};

// Vacant neighbours count in the divisor: one like and three vacant gives 1 / 4 = 0.25, not 1. A
// share equal to the minimum is enough, so 0.25 is content at a quarter but not at a half.
constexpr ShareCase kShareCases[] = {
    {{0, 0, 0, 0}, 0.0, false, false}, {{2, 2, 2, 2}, 0.0, false, false},
    {{1, 0, 0, 0}, 0.25, true, false}, {{2, 2, 1, 2}, 0.25, true, false},
    {{0, 1, 0, 1}, 0.5, true, true},   {{1, 2, 1, 2}, 0.5, true, true},
    {{1, 1, 1, 0}, 0.75, true, true},  {{1, 1, 1, 1}, 1.0, true, true},
};

// SparseWorld is already a gtest fixture, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class Contentment : public SparseWorld, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(Contentment, ShareOfLikeNeighboursAgainstTheMinimum) {
    const ShareCase& c = GetParam();
    Place(1, 1, 1, 1);  // a corner, so that three of its neighbours lie across an edge
    int otherGroup = 0;
    for (int k = 1; k <= kNeighbours; ++k) {
        const int group = c.neighbourGroups[static_cast<std::size_t>(k - 1)];
        const TargetCell cell = Neighbour(1, 1, k);
        if (group != 0) Place(k + 1, group, cell.row, cell.column);
        otherGroup += group == 2;
    }
    EXPECT_EQ(NeighbourShare(world, 1, 1, 1), c.share);
    EXPECT_EQ(NeighbourShare(world, 1, 1, 2), otherGroup / 4.0);
    EXPECT_EQ(IsContent(world, 1, 0.25), c.contentAtQuarter);
    EXPECT_EQ(IsContent(world, 1, 0.5), c.contentAtHalf);
}

INSTANTIATE_TEST_SUITE_P(Table, Contentment, ::testing::ValuesIn(kShareCases));

using FindVacantCellTest = SparseWorld;

TEST_F(FindVacantCellTest, TheSearcherCountsAsNeighbourOfTheCellsAroundIt) {
    Place(1, 1, 10, 10);
    // Row by row: (9, 10), then (10, 9) and (10, 11), then (11, 10); each has the searcher as
    // its one like neighbour, and no other vacant cell has any.
    const std::vector<TargetCell> expected = {{9, 10}, {10, 9}, {10, 11}, {11, 10}};
    EXPECT_EQ(Candidates(world, 1, 0.25), expected);
    EXPECT_EQ(Candidates(world, 2, 0.25), std::vector<TargetCell>{});
    EXPECT_EQ(Candidates(world, 1, 0.5), std::vector<TargetCell>{});
}

TEST_F(FindVacantCellTest, ChoosesEntryRandomOfCountPlusOne) {
    Place(1, 1, 10, 10);
    Place(2, 1, 30, 40);
    const auto candidates = Candidates(world, 1, 0.25);
    // The two residents lie too far apart to share a neighbouring cell, so each offers its own
    // four.
    ASSERT_EQ(candidates.size(), 8u);
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        random.Pin(seed);
        RandomSource replay(seed);
        const TargetCell target = FindVacantCell(world, 1, 0.25, random);
        // The draw is 0 to 7 and indexes the vector from 0, so a draw of 2 means the third
        // candidate, row by row. It also brings replay level with random, hence the zero further
        // draws below.
        EXPECT_EQ(target, candidates[replay.Random(8)]);
        EXPECT_TRUE(DrewTimes(random, replay, 0, 1));
    }
}

TEST_F(FindVacantCellTest, WithoutACandidateNothingIsDrawnAndNothingMoves) {
    Place(1, 1, 10, 10, 0);
    Place(2, 2, 10, 11);
    const World before = world;
    const RandomSource randomBefore = random;

    // No vacant cell offers group 1 more than one like neighbour, 0.25, so a minimum of 0.5 leaves
    // no candidate. A real move would renew a lifetime of 0, so finding it still 0 below shows
    // that no renewal took place.
    const TargetCell target = FindVacantCell(world, 1, 0.5, random);
    EXPECT_TRUE(target.IsNone());
    EXPECT_EQ(target, TargetCell{});
    MoveResident(world, 1, target, random, view);

    EXPECT_TRUE(DrewTimes(random, randomBefore, 0, 1));
    EXPECT_TRUE(std::equal(world.Grid().begin(), world.Grid().end(), before.Grid().begin()));
    EXPECT_EQ(world.Residents()[1].lifetime, 0);
    EXPECT_EQ(world.Residents()[1].row, 10);
    EXPECT_TRUE(view.drawing.empty());
}

TEST(FindVacantCell, AgreesWithThePlainScanThroughAWholeRunOfMoves) {
    World world;
    RandomSource random(21);
    testing::FakeView view;
    world.DefaultValues(random);
    for (int move = 0; move < 400; ++move) {
        const int n = static_cast<int>(random.Random(kResidents)) + 1;
        const double minimum = kMinimum.window.Value(move % 2);
        const int group = world.Residents()[n].group;
        ASSERT_EQ(Candidates(world, group, minimum), PlainScan(world, group, minimum))
            << "move " << move;
        // The search is an argument, so it finishes before MoveResident starts and its draw
        // precedes any draw for a new lifetime.
        MoveResident(world, n, FindVacantCell(world, n, minimum, random), random, view);
        ASSERT_TRUE(IsWhole(world)) << "after move " << move;
    }
}

using MoveResidentTest = SparseWorld;

TEST_F(MoveResidentTest, MovesIntoTheTargetThenErasesAndDraws) {
    Place(7, 2, 10, 10);
    MoveResident(world, 7, {10, 11}, random, view);
    EXPECT_EQ(world.Grid().at(10, 10), 0);
    EXPECT_EQ(world.Grid().at(10, 11), 7);
    EXPECT_EQ(world.Residents()[7].row, 10);
    EXPECT_EQ(world.Residents()[7].column, 11);
    EXPECT_EQ(world.Residents()[7].group, 2);
    // DrawResident draws at the cell the record names, so the record must hold the new cell before
    // that call.
    EXPECT_EQ(view.drawing, (std::vector<std::string>{"erase 10 10", "draw 7"}));
    // The counted neighbours follow the move.
    EXPECT_EQ(world.LikeNeighbours(10, 9, 2), 0);
    EXPECT_EQ(world.LikeNeighbours(10, 10, 2), 1);
    EXPECT_EQ(world.LikeNeighbours(10, 12, 2), 1);
}

struct LifetimeCase {
    int before;
    bool renewed;  // a fresh lifetime, Random(20) + 11, is drawn
};

constexpr LifetimeCase kLifetimeCases[] = {{0, true}, {1, false}, {7, false}, {30, false}};

TEST_F(MoveResidentTest, RenewsTheLifetimeOnlyWhenItRanOut) {
    for (const auto& c : kLifetimeCases) {
        world.ClearGrid();
        Place(1, 1, 5, 5, c.before);
        const RandomSource randomBefore = random;
        // A second copy is needed because replay is advanced to predict the new lifetime, 11 to
        // 30, while randomBefore must stay at the start for counting draws.
        RandomSource replay = random;
        MoveResident(world, 1, {20, 20}, random, view);
        const int lifetime = world.Residents()[1].lifetime;
        if (c.renewed) {
            EXPECT_EQ(lifetime, static_cast<int>(replay.Random(20)) + 11);
            EXPECT_TRUE(DrewTimes(random, randomBefore, 1, 20));
        } else {
            EXPECT_EQ(lifetime, c.before);
            EXPECT_TRUE(DrewTimes(random, randomBefore, 0, 1));
        }
    }
}

}  // namespace
}  // namespace sortgrid
