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
    kMeasures.AppendRow(out,
                        {.round = 0, .movers = {}, .moved = {}, .similar = 0.5, .content = 0.7});
    kMeasures.AppendRow(out, {.round = 1, .movers = 12, .moved = 9, .similar = {}, .content = 1.0});
    EXPECT_EQ(out, "0,,,0.500000,0.700000\n1,12,9,,1.000000\n");
}

}  // namespace
}  // namespace sortgrid
