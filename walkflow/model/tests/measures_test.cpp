#include "measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "walk_fixture.h"
#include "walking_step.h"

namespace walkflow {
namespace {

class Measures : public ::testing::Test, public testing::WalkFixture {
  protected:
    /// Only the walkers a test places take part; the others count as finished.
    void PlaceWalker(int crowd, int walker, double x, double y) {
        Place(crowd, walker, x, y);
        placed[crowd][walker] = true;
    }
    void StartRun() {
        for (int crowd = 1; crowd <= kCrowds; ++crowd) {
            for (int walker = 1; walker <= kWalkers; ++walker) {
                run.finished[crowd][walker] = !placed[crowd][walker];
                if (!placed[crowd][walker]) Place(crowd, walker, kParkedAt, kParkedAt);
            }
        }
    }
    /// One step as the run takes it: every unfinished walker's turn, crowd 1 first.
    void Step() {
        ++run.stepCounter;
        for (int crowd = 1; crowd <= kCrowds; ++crowd) {
            for (int walker = 1; walker <= kWalkers; ++walker) {
                if (run.finished[crowd][walker]) continue;
                const SideChoice side = ChooseSide(world, run, random, crowd, walker);
                StepWalker(world, run, random, view, crowd, walker, side);
                CheckExit(world, run, random, view, crowd, walker);
            }
        }
    }

    CrowdTable<bool> placed;
    common::RandomSource random{1};
    MeasuresRecorder recorder;
};

struct LaneCase {
    const char* name;
    std::vector<std::array<double, 3>> walkers;  // crowd, x, y
    std::optional<double> laneOrder;
};

class LaneOrderOf : public Measures, public ::testing::WithParamInterface<LaneCase> {};

TEST_P(LaneOrderOf, Walkers) {
    std::array<int, 3> next{0, 0, 0};
    for (const auto& [crowd, x, y] : GetParam().walkers) {
        const int c = static_cast<int>(crowd);
        PlaceWalker(c, ++next[static_cast<std::size_t>(c)], x, y);
    }
    StartRun();
    if (GetParam().laneOrder) {
        EXPECT_DOUBLE_EQ(LaneOrder(world).value(), *GetParam().laneOrder);
    } else {
        EXPECT_EQ(LaneOrder(world), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corridor, LaneOrderOf,
    ::testing::Values(
        LaneCase{"TwoOfOneCrowdInOneBand", {{1, 200, 100}, {1, 204, 400}}, 1.0},
        // Each sees only the other crowd in its lane, which is as uniform as its own.
        LaneCase{"OneOfEachCrowdInOneBand", {{1, 200, 100}, {2, 196, 300}}, 1.0},
        // Crowd 1's two see one of each (0), crowd 2's one sees only crowd 1 (1).
        LaneCase{"MixedBand", {{1, 200, 100}, {1, 201, 300}, {2, 202, 200}}, 1.0 / 3.0},
        // 200 and 203 share a lane, 203 and 206 too, 200 and 206 do not: 1, 0, 1.
        LaneCase{"ChainOfThree", {{1, 200, 100}, {1, 203, 300}, {2, 206, 200}}, 2.0 / 3.0},
        LaneCase{"Apart", {{1, 200, 100}, {1, 204.5, 400}}, std::nullopt},
        // The corridor's ends belong to it; a walker beyond them is in no lane.
        LaneCase{"CorridorEnds", {{1, 200, 50}, {1, 201, 450}, {2, 202, 49.5}, {2, 200, 451}}, 1.0},
        LaneCase{"NobodyInside", {{1, 200, 20}, {2, 200, 480}}, std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

// The measure by its definition, pair by pair, summed in the same order (X order, by the same
// sort), so the value must come out the same to the last bit.
double LaneOrderByPairs(const World& world) {
    struct Inside {
        double x;
        int crowd;
    };
    std::vector<Inside> inside;
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        for (int walker = 1; walker <= world.crowdSize; ++walker) {
            const Position& at = world.walkerTable[crowd][walker];
            if (at.y >= kCorridorTop && at.y <= kCorridorBottom) inside.push_back({at.x, crowd});
        }
    }
    std::sort(inside.begin(), inside.end(),
              [](const Inside& a, const Inside& b) { return a.x < b.x; });
    double sum = 0.0;
    int counted = 0;
    for (const Inside& one : inside) {
        int own = -1;  // itself
        int other = 0;
        for (const Inside& mate : inside) {
            if (std::abs(mate.x - one.x) <= kLaneHalfWidth)
                ++(mate.crowd == one.crowd ? own : other);
        }
        if (own + other == 0) continue;
        const double balance = static_cast<double>(own - other) / (own + other);
        sum += balance * balance;
        ++counted;
    }
    return counted == 0 ? -1.0 : sum / counted;
}

// Crowded corridors: X on a grid of quarters, so that ties (within a crowd and across the
// crowds) and mates exactly the lane's width apart are common; crowd 1 alone on that grid, so
// that walkers share an X only with their own crowd; and on arbitrary doubles.
TEST_F(Measures, LaneOrderOfCrowdedCorridorsIsThePairwiseCount) {
    for (const int griddedCrowds : {2, 1, 0}) {
        const double grid = 0.25;
        for (int trial = 0; trial < 20; ++trial) {
            world.crowdSize = 200;
            for (int crowd = 1; crowd <= kCrowds; ++crowd) {
                for (int walker = 1; walker <= world.crowdSize; ++walker) {
                    double x = 100.0 + 200.0 * random.Uniform();
                    if (crowd <= griddedCrowds) x = std::round(x / grid) * grid;
                    Place(crowd, walker, x, 40.0 + 420.0 * random.Uniform());
                }
            }
            const double expected = LaneOrderByPairs(world);
            const std::optional<double> found = LaneOrder(world);
            ASSERT_EQ(found.value_or(-1.0), expected)
                << "crowds on the grid " << griddedCrowds << ", trial " << trial;
        }
    }
}

class StepsOf : public Measures, public ::testing::WithParamInterface<CrowdForm> {};

// Walker 1 of crowd 1 passes its far end in the first step, walker 1 of crowd 2 walks freely
// up the corridor, walker 2 of crowd 2 is boxed in and cannot step at all.
TEST_P(StepsOf, CountPassesAndMovesWithoutTheReentryJump) {
    world.crowdForm = GetParam();
    const double nearEnd = GetParam() == CrowdForm::OneShot ? 450.0 : 495.0;
    PlaceWalker(1, 1, 150, nearEnd);
    PlaceWalker(2, 1, 300, 300);
    StartRun();
    const StepMeasures start = recorder.Measure(run, world);
    EXPECT_EQ(start.step, 0);
    EXPECT_EQ(start.out1, 0);
    EXPECT_EQ(start.out2, 0);
    EXPECT_EQ(start.moving, std::nullopt);
    EXPECT_EQ(start.meanStep, std::nullopt);

    Step();
    ASSERT_EQ(run.passes[1], 1);
    const StepMeasures first = recorder.Measure(run, world);
    EXPECT_EQ(first.step, 1);
    EXPECT_EQ(first.out1, 1);
    EXPECT_EQ(first.out2, 0);
    EXPECT_EQ(first.moving, 2);
    EXPECT_NEAR(first.meanStep.value(), kStepLength, 1e-9);

    Step();
    const StepMeasures second = recorder.Measure(run, world);
    EXPECT_EQ(second.out1, 1);
    // OneShot: the finished walker no longer steps. Cycle: it steps from where it re-entered.
    EXPECT_EQ(second.moving, GetParam() == CrowdForm::OneShot ? 1 : 2);
    EXPECT_NEAR(second.meanStep.value(), kStepLength, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(CrowdForms, StepsOf,
                         ::testing::Values(CrowdForm::OneShot, CrowdForm::Cycle));

TEST_F(Measures, AWalkerThatCannotStepIsNotMoving) {
    // Boxed in by its own crowd: ahead, left and right.
    PlaceWalker(1, 1, 200, 100);
    PlaceWalker(1, 2, 200, 104.5);
    PlaceWalker(1, 3, 205, 100);
    PlaceWalker(1, 4, 195, 100);
    StartRun();
    recorder.Measure(run, world);
    ++run.stepCounter;
    const SideChoice side = ChooseSide(world, run, random, 1, 1);
    StepWalker(world, run, random, view, 1, 1, side);
    const StepMeasures m = recorder.Measure(run, world);
    EXPECT_LT(std::abs(At(1, 1).y - 100.0), kMovingThreshold);
    EXPECT_EQ(m.moving, 0);
    EXPECT_EQ(m.meanStep, std::nullopt);
}

TEST(MeasuresRow, FollowsTheHeader) {
    // A row of the measures of every run; the field's stay empty, as without --measures.
    const auto row = [](int step, int out1, int out2, std::optional<int> moving,
                        std::optional<double> meanStep, std::optional<double> laneOrder) {
        StepMeasures measures;
        measures.step = step;
        measures.out1 = out1;
        measures.out2 = out2;
        measures.moving = moving;
        measures.meanStep = meanStep;
        measures.laneOrder = laneOrder;
        return measures;
    };
    std::string out;
    kMeasures.AppendRow(out, row(0, 0, 0, {}, {}, 0.25));
    kMeasures.AppendRow(out, row(7, 3, 4, 0, {}, {}));
    kMeasures.AppendRow(out, row(8, 3, 4, 2, 6.5, 1.0));
    EXPECT_EQ(out, "0,0,0,,,0.250000\n7,3,4,0,,\n8,3,4,2,6.500000,1.000000\n");
}

}  // namespace
}  // namespace walkflow
