// Solid walls, the corridor's width and the open inflow form, over whole seeded runs.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "core/random_source.h"
#include "fake_view.h"
#include "measures.h"
#include "placement.h"
#include "run.h"
#include "walking_step.h"

namespace walkflow {
namespace {

using testing::FakeView;

// A FakeView that also hands every StepDone to `watch`.
class WatchingView : public FakeView {
  public:
    using FakeView::FakeView;
    std::function<void(const RunState&, const World&)> watch;
    void StepDone(const RunState& run, const World& world) override {
        FakeView::StepDone(run, world);
        if (watch) watch(run, world);
    }
};

// Runs `choices` on seed `seed`, calling `watch` at every StepDone.
void RunWatched(const Choices& choices, std::uint64_t seed,
                const std::function<void(const RunState&, const World&)>& watch) {
    World world;
    WatchingView view(world);
    view.recordWalkers = false;
    view.choices = choices;
    view.watch = watch;
    common::RandomSource random;
    random.Pin(seed);
    RunSimulation(world, random, view);
}

struct WallCase {
    const char* name;
    int crowdSize;
    CrowdForm form;
    double inflow;
    int width;
};

class SolidWalls : public ::testing::TestWithParam<WallCase> {};

// With solid walls no walker still walking ever stands beyond a wall or closer to it than a
// walker's reach, at any crowd size, in every form, at the default and a narrow width.
TEST_P(SolidWalls, KeepEveryWalkerInsideTheCorridor) {
    const WallCase c = GetParam();
    Choices choices;
    choices.crowdSize = c.crowdSize;
    choices.crowdForm = c.form;
    choices.inflow = c.inflow;
    choices.corridorWidth = c.width;
    choices.walls = WallForm::Solid;
    choices.steps = 300;
    const CorridorSides sides = SidesOf(c.width);
    int checked = 0;
    int outside = 0;
    RunWatched(choices, 11, [&](const RunState& run, const World& world) {
        for (int crowd = 1; crowd <= kCrowds; ++crowd) {
            for (int walker = 1; walker <= world.crowdSize; ++walker) {
                if (run.finished[crowd][walker]) continue;
                const double x = world.walkerTable[crowd][walker].x;
                ++checked;
                outside += x < sides.left + kWallReach || x > sides.right - kWallReach ? 1 : 0;
            }
        }
    });
    EXPECT_GT(checked, 0);
    EXPECT_EQ(outside, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolidWalls,
    ::testing::Values(WallCase{"one_shot_50", 50, CrowdForm::OneShot, 0.0, 220},
                      WallCase{"one_shot_300", 300, CrowdForm::OneShot, 0.0, 220},
                      WallCase{"cycle_300", 300, CrowdForm::Cycle, 0.0, 220},
                      WallCase{"cycle_500", 500, CrowdForm::Cycle, 0.0, 220},
                      WallCase{"inflow_200", 200, CrowdForm::OneShot, 4.0, 220},
                      WallCase{"cycle_200_narrow", 200, CrowdForm::Cycle, 0.0, 60},
                      WallCase{"one_shot_400_narrow", 400, CrowdForm::OneShot, 0.0, 60}),
    [](const auto& param) { return std::string(param.param.name); });

// The fault solid walls mend: with drawn walls a crowd of 300 in Cycle steps past them.
TEST(DrawnWalls, LetWalkersPassThem) {
    Choices choices;
    choices.crowdSize = 300;
    choices.crowdForm = CrowdForm::Cycle;
    choices.steps = 300;
    int outside = 0;
    RunWatched(choices, 11, [&](const RunState& run, const World& world) {
        for (int crowd = 1; crowd <= kCrowds; ++crowd) {
            for (int walker = 1; walker <= world.crowdSize; ++walker) {
                const double x = world.walkerTable[crowd][walker].x;
                if (!run.finished[crowd][walker] && (x < kWallInset || x > kViewWidth - kWallInset))
                    ++outside;
            }
        }
    });
    EXPECT_GT(outside, 0);
}

// A narrow corridor's start areas keep inside its walls, also for the largest crowd, which
// takes the lattice; every walker of a crowd keeps the start spacing.
TEST(NarrowCorridor, StartsEveryCrowdInsideItsWallsAndApart) {
    for (const int size : {100, kMaxCrowdSize}) {
        Choices choices;
        choices.crowdSize = size;
        choices.corridorWidth = 60;
        choices.steps = 1;
        bool seen = false;
        RunWatched(choices, 5, [&](const RunState& run, const World& world) {
            if (run.stepCounter != 0) return;
            seen = true;
            const CorridorSides sides = SidesOf(60);
            for (int crowd = 1; crowd <= kCrowds; ++crowd) {
                for (int walker = 1; walker <= size; ++walker) {
                    const Position p = world.walkerTable[crowd][walker];
                    EXPECT_GE(p.x, sides.left + kStartInset) << size;
                    EXPECT_LT(p.x, sides.right - kStartInset) << size;
                    EXPECT_TRUE(crowd == 1 ? p.y < kWallMargin : p.y > kViewHeight - kWallMargin);
                    for (int other = 1; other < walker; ++other) {
                        const Position q = world.walkerTable[crowd][other];
                        const double dx = p.x - q.x;
                        const double dy = p.y - q.y;
                        ASSERT_GE(dx * dx + dy * dy, kStartSpacing * kStartSpacing) << size;
                    }
                }
            }
        });
        EXPECT_TRUE(seen);
    }
}

// Inflow: the corridor starts empty; walkers enter at their start edges, each at least the
// start spacing from every walker, and no more than the rate allows.
TEST(Inflow, StartsEmptyAndEntersNoFasterThanTheRate) {
    Choices choices;
    choices.crowdSize = 200;
    choices.inflow = 2.0;  // 0.7 walkers a step at 0.35 s a step
    choices.steps = 100;
    int previousIn = 0;
    RunWatched(choices, 3, [&](const RunState& run, const World& world) {
        int in = 0;
        for (int crowd = 1; crowd <= kCrowds; ++crowd) {
            for (int walker = 1; walker <= world.crowdSize; ++walker)
                in += run.finished[crowd][walker] ? 0 : 1;
        }
        if (run.stepCounter == 0) {
            EXPECT_EQ(in, 0);
        }
        EXPECT_LE(in - previousIn, 2) << run.stepCounter;  // at most one a crowd a step at 0.7
        // Over the run: about 0.7 a step a crowd, less those that left.
        EXPECT_LE(run.passes[1] + run.passes[2] + in, 2 * 0.7 * run.stepCounter + 2);
        previousIn = in;
    });
}

// The open inflow form reaches a stationary state: the density in the measurement area holds
// still from one stretch of the run to the next, grows with the inflow, and each crowd's flow
// across the area is its inflow spread over the corridor's width.
TEST(Inflow, ReachesAStationaryDensitySetByTheInflow) {
    common::ChosenMeasureGroups().Choose({std::string(kFieldGroup)});
    std::vector<double> stationary;
    for (const double inflow : {1.5, 3.0}) {
        Choices choices;
        choices.crowdSize = 300;
        choices.inflow = inflow;
        choices.walls = WallForm::Solid;
        choices.steps = 900;
        MeasuresRecorder recorder;
        std::array<double, 3> density{};
        double flow1 = 0.0;
        double flow2 = 0.0;
        RunWatched(choices, 8, [&](const RunState& run, const World& world) {
            const StepMeasures measures = recorder.Measure(run, world);
            // Steps 1..300 settle; 301..600 and 601..900 are compared.
            const int stretch = (run.stepCounter + 299) / 300 - 1;
            if (stretch <= 0) return;
            density[static_cast<std::size_t>(stretch)] += *measures.density / 300;
            flow1 += *measures.flow1 / 600;
            flow2 += *measures.flow2 / 600;
        });
        EXPECT_GT(density[1], 0.0);
        EXPECT_NEAR(density[2] / density[1], 1.0, 0.1) << inflow;
        const double perMetre = inflow / (kDefaultCorridorWidth / choices.pixelsPerMetre);
        EXPECT_NEAR(flow1 / perMetre, 1.0, 0.1) << inflow;
        EXPECT_NEAR(flow2 / perMetre, 1.0, 0.1) << inflow;
        stationary.push_back(density[2]);
    }
    EXPECT_GT(stationary[1], 1.5 * stationary[0]);
    common::ChosenMeasureGroups().Choose({});
}

}  // namespace
}  // namespace walkflow
