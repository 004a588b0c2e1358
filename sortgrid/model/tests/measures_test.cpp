#include "measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fake_view.h"
#include "run.h"
#include "sparse_world.h"

namespace sortgrid {
namespace {

using testing::FakeView;
using testing::SparseWorld;

class PopulationMeasures : public SparseWorld {
  protected:
    /// Fills rows 1..40 (2,000 cells), the group of each cell given by `group(row, column)`;
    /// rows 41..50 stay vacant, so rows 1 and 40 each have one vacant neighbour.
    template <typename Group>
    void FillRows(Group group) {
        int n = 0;
        for (int row = 1; row <= 40; ++row)
            for (int column = 1; column <= kSide; ++column)
                Place(++n, group(row, column), row, column);
    }
};

TEST_F(PopulationMeasures, CheckerboardHasNoLikeNeighbours) {
    FillRows([](int row, int column) { return 1 + (row + column) % 2; });
    EXPECT_EQ(SimilarShare(world), 0.0);
    EXPECT_EQ(ContentShare(world, 0.25), 0.0);
}

// Columns alternate between the groups: two unlike neighbours in the row, two like ones in the
// column, one of them vacant in rows 1 and 40. Vacant neighbours count in neither sum.
TEST_F(PopulationMeasures, StripesCountVacantNeighboursInNeitherSum) {
    FillRows([](int, int column) { return 1 + column % 2; });
    const double like = 38 * 50 * 2 + 2 * 50 * 1;
    const double occupied = 38 * 50 * 4 + 2 * 50 * 3;
    EXPECT_DOUBLE_EQ(*SimilarShare(world), like / occupied);
    EXPECT_DOUBLE_EQ(ContentShare(world, 0.5), 38.0 / 40.0);  // 1 like of 4 is 0.25 < 0.5
    EXPECT_DOUBLE_EQ(ContentShare(world, 0.25), 1.0);
}

TEST_F(PopulationMeasures, ResidentsWithoutNeighboursHaveNoSimilarShare) {
    Place(1, 1, 5, 5);
    Place(2, 2, 20, 20);
    EXPECT_EQ(SimilarShare(world), std::nullopt);
    EXPECT_EQ(ContentShare(world, 0.25), 0.0);
}

// A seeded run, measured as it goes: `moved` agrees with the residents the view saw drawn in
// their new cells, never exceeds `movers`, and round 0 has neither.
TEST(MeasuresRecorder, MovedCountsTheMovesOfEachRound) {
    World world;
    common::RandomSource random(11);
    FakeView view;
    view.minimum = 0.5;
    view.lifeTime = true;
    RunState run;
    run.roundsToRun = 5;
    SetUpRun(run, world, random, view);
    MeasuresRecorder recorder;
    const RoundMeasures setUp = recorder.Measure(run, world, 0.5);
    EXPECT_EQ(setUp.round, 0);
    EXPECT_EQ(setUp.movers, std::nullopt);
    EXPECT_EQ(setUp.moved, std::nullopt);
    EXPECT_NEAR(*setUp.similar, 0.5, 0.05);  // groups placed at random

    for (int round = 1; round <= 5; ++round) {
        view.drawing.clear();
        StartRound(run, random, view);
        for (run.iteration = 1; run.iteration <= kResidents; ++run.iteration)
            VisitResident(run, world, random, view);
        ReportRound(run, view);
        const RoundMeasures m = recorder.Measure(run, world, 0.5);
        const auto drawn =
            std::count_if(view.drawing.begin(), view.drawing.end(),
                          [](const std::string& call) { return call.starts_with("draw"); });
        EXPECT_EQ(m.round, round);
        EXPECT_EQ(m.movers, run.movedCount);
        EXPECT_EQ(m.moved, drawn);
        EXPECT_LE(*m.moved, *m.movers);
        EXPECT_GT(*m.moved, 0);
    }
}

TEST(MeasuresRow, FollowsTheHeader) {
    std::string out;
    RoundMeasures setUp;
    setUp.similar = 0.5;
    setUp.content = 0.7;
    kMeasures.AppendRow(out, setUp);
    RoundMeasures first;
    first.round = 1;
    first.movers = 12;
    first.moved = 9;
    first.content = 1.0;
    first.clusters = 4;  // a group's measure that the run was not asked for
    kMeasures.AppendRow(out, first);
    EXPECT_EQ(out, "0,,,0.500000,0.700000\n1,12,9,,1.000000\n");
}

// A hand-made world of 6 x 6 cells in four blocks of 3 x 3 (B = 3), four neighbours:
//
//       1 2 3 4 5 6          blocks (group 1, group 2): A (3, 0)  B (1, 1)
//    1  1 1 . . . .                                     C (0, 0)  D (0, 4)
//    2  1 . . . 1 2
//    3  . . . . . .          (2, 6) and (2, 1) are neighbours across the edge.
//    4  . . . . . .
//    5  . . . . 2 2
//    6  . . . . 2 2
class HandMadeWorld : public ::testing::Test {
  protected:
    HandMadeWorld() {
        constexpr int kCellsOf[][3] = {{1, 1, 1}, {1, 1, 2}, {1, 2, 1}, {1, 2, 5}, {2, 2, 6},
                                       {2, 5, 5}, {2, 5, 6}, {2, 6, 5}, {2, 6, 6}};
        int n = 0;
        for (const auto& [group, row, column] : kCellsOf)
            world.Settle(++n, {.group = static_cast<std::uint8_t>(group),
                               .row = static_cast<std::uint16_t>(row),
                               .column = static_cast<std::uint16_t>(column),
                               .lifetime = 20});
    }
    ~HandMadeWorld() override { common::ChosenMeasureGroups().Choose({}); }

    World world{WorldShape{.side = 6, .vacancies = 0.5}};
};

TEST_F(HandMadeWorld, GroupsSimilarAndContentEachOverItsOwnResidents) {
    const GroupMeasures groups = MeasureGroups(world, 0.5);
    // Group 1: like / occupied neighbours 2/2, 1/1, 1/2 (the other across the edge), 0/1.
    EXPECT_DOUBLE_EQ(*groups.similar[0], 4.0 / 6.0);
    // Group 2: 0/2 at (2, 6), 2/2 in each cell of the square.
    EXPECT_DOUBLE_EQ(*groups.similar[1], 8.0 / 10.0);
    // Content at 0.5 of four cells: (1, 1) alone in group 1, the square's four in group 2.
    EXPECT_DOUBLE_EQ(*groups.content[0], 1.0 / 4.0);
    EXPECT_DOUBLE_EQ(*groups.content[1], 4.0 / 5.0);
}

TEST_F(HandMadeWorld, DissimilarityAndIsolationOverTheBlocks) {
    const BlockIndices indices = MeasureBlocks(world, 3);
    // 1/2 (|3/4 - 0| + |1/4 - 1/5| + 0 + |0 - 4/5|)
    EXPECT_DOUBLE_EQ(*indices.dissimilarity, 0.8);
    // Group 1: xPx = 3/4 x 3/3 + 1/4 x 1/2 = 0.875, P = 4/9: (0.875 - 4/9) / (5/9) = 0.775.
    // Group 2: 1/5 x 1/2 + 4/5 x 4/4 = 0.9, P = 5/9: (0.9 - 5/9) / (4/9) = 0.775 (with two
    // groups eta^2 is the same for both).
    EXPECT_NEAR(*indices.isolation[0], 0.775, 1e-12);
    EXPECT_NEAR(*indices.isolation[1], 0.775, 1e-12);
    // Blocks of 4 cut short at the far edges: (1..4, 1..4) holds group 1's four cells less
    // (2, 5) and none of group 2's, and so on: 1/2 (3/4 + |1/4 - 1/5| + 4/5) again, but in
    // other blocks (group 1's (2, 5) and group 2's (2, 6) share the short block (1..4, 5..6)).
    EXPECT_DOUBLE_EQ(*MeasureBlocks(world, 4).dissimilarity, 0.8);
    // One block over the whole world: no group is apart from the other.
    EXPECT_DOUBLE_EQ(*MeasureBlocks(world, 6).dissimilarity, 0.0);
    EXPECT_NEAR(*MeasureBlocks(world, 6).isolation[0], 0.0, 1e-12);
}

TEST_F(HandMadeWorld, InterfaceDensityIsTheShareOfUnlikePairs) {
    // Pairs: (1,1)-(1,2), (1,1)-(2,1), the square's four (like); (2,5)-(2,6) and (2,6)-(2,1)
    // across the edge (unlike): 2 of 8.
    EXPECT_DOUBLE_EQ(*InterfaceDensity(world), 0.25);
    EXPECT_DOUBLE_EQ(*SimilarShare(world), 0.75);
}

TEST_F(HandMadeWorld, TheRecorderComputesOnlyTheGroupsAsked) {
    RunState run;
    MeasuresRecorder recorder;
    const RoundMeasures plain = recorder.Measure(run, world, 0.5, 3);
    EXPECT_FALSE(plain.similar1 || plain.dissimilarity || plain.interface || plain.clusters ||
                 plain.settled);

    common::ChosenMeasureGroups().Choose({"clusters", "indices", "groups", "settled"});
    run.roundCounter = 3;
    run.settledRound = 2;
    const RoundMeasures all = recorder.Measure(run, world, 0.5, 3);
    EXPECT_DOUBLE_EQ(*all.similar2, 0.8);
    EXPECT_DOUBLE_EQ(*all.content1, 0.25);
    EXPECT_DOUBLE_EQ(*all.dissimilarity, 0.8);
    EXPECT_DOUBLE_EQ(*all.interface, 0.25);
    // Clusters of sizes 3 and 1 (group 1), 1 and 4 (group 2): sum of squares 27 over 9 cells.
    EXPECT_EQ(all.clusters, 4);
    EXPECT_DOUBLE_EQ(*all.clusterSize, 3.0);
    EXPECT_DOUBLE_EQ(*all.largest1, 3.0 / 4.0);
    EXPECT_DOUBLE_EQ(*all.largest2, 4.0 / 5.0);
    EXPECT_EQ(all.settled, 2);
    run.settledRound = 0;
    EXPECT_EQ(recorder.Measure(run, world, 0.5, 3).settled, std::nullopt);
}

// With one group only, the measures that compare it with the other have no value.
TEST(GroupMeasures, AWorldOfOneGroupLeavesTheComparisonsEmpty) {
    World world{WorldShape{.side = 6, .vacancies = 0.5}};
    world.Settle(1, {.group = 1, .row = 2, .column = 2, .lifetime = 20});
    world.Settle(2, {.group = 1, .row = 2, .column = 3, .lifetime = 20});
    const BlockIndices indices = MeasureBlocks(world, 3);
    EXPECT_EQ(indices.dissimilarity, std::nullopt);
    EXPECT_EQ(indices.isolation[0], std::nullopt);  // P = 1
    EXPECT_EQ(indices.isolation[1], std::nullopt);  // no resident
    EXPECT_EQ(MeasureGroups(world, 0.25).content[1], std::nullopt);
    EXPECT_DOUBLE_EQ(*InterfaceDensity(world), 0.0);
}

// The run's settled round: the first round without a move, kept from then on.
TEST(ReportRound, KeepsTheFirstRoundWithoutAMove) {
    FakeView view;
    view.lifeTime = true;
    RunState run;
    run.roundsToRun = 10;
    for (const auto& [round, relocated, settled] :
         {std::array{1, 5, 0}, {2, 0, 2}, {3, 4, 2}, {4, 0, 2}}) {
        run.roundCounter = round;
        run.relocatedCount = relocated;
        run.movedCount = relocated;
        ReportRound(run, view);
        EXPECT_EQ(run.settledRound, settled) << round;
    }
}

// Three groups on 6 x 6 cells in blocks of 3 x 3 (B = 3), worked out by the multi-group index
// sum t |p - P| / (2 T sum P (1 - P)), every P 1/3 so sum P (1 - P) = 2/3.
struct ThreeGroupCase {
    const char* name;
    std::array<std::array<int, 3>, 3> blocks;  // the groups' residents in blocks A, B, C
    double dissimilarity;
    double isolation3;
};

const ThreeGroupCase kThreeGroupCases[] = {
    {"each group in a block of its own", {{{3, 0, 0}, {0, 3, 0}, {0, 0, 3}}}, 1.0, 1.0},
    {"every block alike", {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}}, 0.0, 0.0},
    // Each block 2 + 1 + 0 away from a third of each: 6 / (2 x 9 x 2/3) = 0.5. Group 3:
    // xPx = 1/3 x 1/3 + 2/3 x 2/3 = 5/9, (5/9 - 1/3) / (2/3) = 1/3.
    {"two of one group and one of another", {{{2, 1, 0}, {0, 2, 1}, {1, 0, 2}}}, 0.5, 1.0 / 3.0},
};

TEST(GroupMeasures, TheMultiGroupIndicesOverBlocks) {
    for (const ThreeGroupCase& c : kThreeGroupCases) {
        World world{WorldShape{.side = 6, .vacancies = 0.5, .groups = 3}};
        // Blocks A (rows 1..3, columns 1..3), B (columns 4..6), C (rows 4..6, columns 1..3),
        // filled cell by cell along their first row and on.
        constexpr int kCorner[3][2] = {{1, 1}, {1, 4}, {4, 1}};
        int n = 0;
        for (std::size_t b = 0; b < 3; ++b) {
            int cell = 0;
            for (std::size_t g = 0; g < 3; ++g)
                for (int k = 0; k < c.blocks[b][g]; ++k, ++cell)
                    world.Settle(++n,
                                 {.group = static_cast<std::uint8_t>(g + 1),
                                  .row = static_cast<std::uint16_t>(kCorner[b][0] + cell / 3),
                                  .column = static_cast<std::uint16_t>(kCorner[b][1] + cell % 3),
                                  .lifetime = 20});
        }
        const BlockIndices indices = MeasureBlocks(world, 3);
        EXPECT_NEAR(*indices.dissimilarity, c.dissimilarity, 1e-12) << c.name;
        EXPECT_NEAR(*indices.isolation[2], c.isolation3, 1e-12) << c.name;
        EXPECT_EQ(indices.isolation[3], std::nullopt) << c.name;  // no group 4
    }
}

}  // namespace
}  // namespace sortgrid
