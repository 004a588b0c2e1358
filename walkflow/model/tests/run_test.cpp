/*
 * Runs whole simulations against a fake view that records log lines, events and choice reads, then
 * reads the recorded events as a timeline. Seeds are fixed, so a run can be repeated exactly.
 * Where a test needs the visiting order or the finished marks, it passes in its own RunState and
 * compares it with the events afterwards. MakeVisitingOrder is also called by itself, with its
 * draws replayed on a copy of the source.
 */
#include "run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "fake_view.h"

namespace walkflow {
namespace {

using testing::FakeView;
using Kind = FakeView::Kind;

constexpr CrowdForm kOneShot = CrowdForm::OneShot, kCycle = CrowdForm::Cycle;

TEST(Run, WritesExactlyTheSevenLogLines) {
    World world;
    FakeView view(world);
    view.choices = {.steps = 50, .crowdSize = 50, .crowdForm = kOneShot};
    common::RandomSource random(1);
    RunSimulation(world, random, view);
    EXPECT_EQ(view.log,
              (std::vector<std::string>{"Job Start", "  Initialize Start",
                                        "    GetInitialPosition End", "  Initialize End",
                                        "  Walking Start", "  Walking End", "Normal End of Job"}));
}

TEST(Run, SetUpClearsPlacesThenDrawsAll) {
    World world;
    FakeView view(world);
    view.choices = {.steps = 50, .crowdSize = 50, .crowdForm = kCycle};
    common::RandomSource random(1);
    RunSimulation(world, random, view);
    ASSERT_GE(view.events.size(), 102u);
    EXPECT_EQ(view.events[0].kind, Kind::Paint);
    // Two crowds of 50 give 100 placements, at indexes 1 to 100 behind the Paint at index 0.
    for (int i = 1; i <= 100; ++i)
        EXPECT_EQ(view.events[static_cast<std::size_t>(i)].kind, Kind::Placement);
    // Numbers start again at 1 in the second crowd, so the last placement is number 50, not 100.
    EXPECT_EQ(view.events[100].number, 50);
    EXPECT_EQ(view.events[101].kind, Kind::DrawAll);
    EXPECT_EQ(view.events[102].kind, Kind::Step);
}

// The expected question is kept apart from the tick because a ticked run of 50 steps ends before
// step 76 and so never asks.
struct PauseCase {
    int steps;
    bool ticked;
    bool asks;

    // GoogleTest finds this by argument-dependent lookup and prints the case readably when a check
    // fails.
    friend void PrintTo(const PauseCase& c, std::ostream* os) {
        *os << c.steps << " steps, pause " << (c.ticked ? "ticked" : "not ticked");
    }
};

class Pause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(Pause, AsksOnceBetweenStepSeventyFiveAndSeventySixWhenTicked) {
    const PauseCase& c = GetParam();
    World world;
    FakeView view(world);
    view.choices = {.steps = c.steps, .crowdSize = 50, .crowdForm = kCycle, .pause = c.ticked};
    view.recordWalkers = false;
    common::RandomSource random(4);
    RunSimulation(world, random, view);

    EXPECT_EQ(view.choiceReads, 1 + c.steps);  // at the start, then "pause" before every step
    // One entry more than the steps, because the start positions count as 0: 50 steps give the 51
    // values 0 to 50.
    std::vector<int> stepsDone(static_cast<std::size_t>(c.steps) + 1);
    std::iota(stepsDone.begin(), stepsDone.end(), 0);
    EXPECT_EQ(view.stepsDone, stepsDone);  // the start positions, then every step
    std::vector<Kind> kinds;
    std::vector<int> steps;
    for (const auto& event : view.events) {
        if (event.kind == Kind::Step || event.kind == Kind::Walls || event.kind == Kind::Confirm)
            kinds.push_back(event.kind);
        if (event.kind == Kind::Step) steps.push_back(event.number);
    }
    // Step n, then the walls, for n = 1..steps, with the question before step 76.
    std::vector<Kind> expected;
    std::vector<int> expectedSteps;
    for (int step = 1; step <= c.steps; ++step) {
        // In a run of 100 steps the question follows 75 pairs of step and walls, so it stands at
        // index 150 of 201 entries.
        if (c.asks && step == 76) expected.push_back(Kind::Confirm);
        expected.push_back(Kind::Step);
        expected.push_back(Kind::Walls);
        expectedSteps.push_back(step);
    }
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(steps, expectedSteps);
    // This loop also passes when there is no question; whether one was asked is settled by the
    // comparison of kinds above.
    for (const auto& confirm : view.Only(Kind::Confirm)) EXPECT_EQ(confirm.text, "Continue ?");
}

INSTANTIATE_TEST_SUITE_P(Cases, Pause,
                         ::testing::Values(PauseCase{50, true, false}, PauseCase{100, true, true},
                                           PauseCase{100, false, false},
                                           PauseCase{500, true, true}));

TEST(MakeVisitingOrder, PermutesAllWalkersWithOneDrawPerSwap) {
    World world;
    world.crowdSize = 50;
    RunState run;
    common::RandomSource random(8);
    common::RandomSource expected = random;
    MakeVisitingOrder(world, run, random);

    // Two crowds of 50 share one order, so only its first 100 entries belong to this run.
    std::vector<int> order(run.visitingOrder.begin(), run.visitingOrder.begin() + 100);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 100; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i + 1);
    EXPECT_NE(order, sorted);

    // Shuffling 100 entries takes 99 swaps. If the run had drawn once more or once less, the next
    // values of the two sources would come from different places in the sequence.
    for (int draw = 0; draw < 99; ++draw) expected.Uniform();
    EXPECT_EQ(random.Uniform(), expected.Uniform());
}

TEST(Run, EveryStepVisitsTheWalkersInTheOrderOfTheRun) {
    World world;
    RunState run;
    FakeView view(world);
    view.choices = {.steps = 50, .crowdSize = 50, .crowdForm = kCycle};
    common::RandomSource random(6);
    RunSimulation(world, random, view, run);

    std::vector<WalkerId> expected;
    for (int i = 1; i <= 100; ++i) {
        // Both crowds share one numbering: 50 is walker 50 of crowd 1, and 51 is walker 1 of crowd
        // 2.
        const int v = run.visitingOrder[i];
        expected.push_back(v <= 50 ? WalkerId{1, v} : WalkerId{2, v - 50});
    }
    // No walker can reach a re-entry edge within the first three steps.
    std::vector<std::vector<WalkerId>> visits;
    for (const auto& event : view.events) {
        // A step opens a new list, and the erasures after it give the visiting order, since a
        // walker's move erases it once. A re-entry would erase it a second time, which is why only
        // the early steps are compared.
        if (event.kind == Kind::Step) visits.emplace_back();
        if (event.kind == Kind::Erase && !visits.empty())
            visits.back().push_back({event.crowd, event.number});
    }
    ASSERT_EQ(visits.size(), 50u);
    for (std::size_t step = 0; step < 3; ++step) {
        ASSERT_EQ(visits[step].size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(visits[step][i].crowd, expected[i].crowd);
            EXPECT_EQ(visits[step][i].walker, expected[i].walker);
        }
    }
}

TEST(Run, FinishedWalkersAreNeitherMovedNorDrawnAndTheStepsGoOn) {
    World world;
    RunState run;
    FakeView view(world);
    view.choices = {.steps = 500, .crowdSize = 50, .crowdForm = kOneShot};
    view.choices.pause = false;
    common::RandomSource random(2);
    RunSimulation(world, random, view, run);

    EXPECT_EQ(view.Only(Kind::Step).size(), 500u);
    EXPECT_EQ(view.Only(Kind::Walls).size(), 500u);
    int finished = 0;
    for (int crowd = 1; crowd <= 2; ++crowd) {
        for (int walker = 1; walker <= 50; ++walker) {
            if (!run.finished[crowd][walker]) continue;
            ++finished;
            EXPECT_EQ(world.walkerTable[crowd][walker].x, -999.999);
            // Searching from the end finds the walker's last event. A move erases and then draws,
            // so ending on an erasure shows that the walker was not drawn again after leaving.
            // Crowd and number must both match, because the crowds use the same numbers.
            const auto last = std::find_if(
                view.events.rbegin(), view.events.rend(),
                [&](const FakeView::Event& e) { return e.crowd == crowd && e.number == walker; });
            ASSERT_NE(last, view.events.rend());
            EXPECT_EQ(last->kind, Kind::Erase);
        }
    }
    EXPECT_GT(finished, 50);  // most walkers leave within 500 steps
}

}  // namespace
}  // namespace walkflow
