/*
 * Checks a run from its single steps up to the whole: reading the rounds, one visit, the report
 * that ends a round, and RunSimulation from start to closing line. The steps share a RunState,
 * which the tests fill by hand to reach a given moment without playing the rounds before it.
 * Visits are judged by the state, the grid and the drawing calls, whole runs mostly by the log
 * that FakeView collects. A visit counts the lifetime down first, then decides, then searches and
 * moves, and several tests depend on that order.
 */
#include "run.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "relocation.h"
#include "sparse_world.h"
#include "world_checks.h"

namespace sortgrid {
namespace {

using common::RandomSource;
using testing::FakeView;
using testing::IsWhole;
using testing::SparseWorld;

TEST(ReadRounds, ReseedsAndTakesTheRoundsFromTheChoice) {
    for (const int rounds : {1, 50, 100, 200}) {
        FakeView view;
        view.rounds = rounds;
        RandomSource random(5), expected(5);
        // This extra draw puts the two generators out of step. Their next values agree at the end
        // only if ReadRounds reseeds, and if reseeding does not depend on how many draws came
        // before.
        random.Next();
        expected.Reseed();
        RunState run;
        ReadRounds(run, random, view);
        EXPECT_EQ(run.roundsToRun, rounds);
        EXPECT_EQ(random.Next(), expected.Next());
    }
}

struct ReportCase {
    int roundsToRun, roundCounter, movedCount;
    bool lifeTime;
    bool stops;
    const char* line;
};

constexpr ReportCase kReportCases[] = {
    {50, 3, 17, false, false, "3 : 17"},
    {50, 3, 0, true, false, "3 : 0"},    // with LifeTime checked a quiet round goes on
    {50, 3, 0, false, true, "3 : 0"},    // without it a quiet round ends the run
    {50, 50, 9, true, true, "50 : 9"},   // the last round
    {50, 50, 0, false, true, "50 : 0"},  // both rules at once: still one line
    {1, 1, 2000, true, true, "1 : 2000"},
};

TEST(ReportRound, AppliesTheStopRulesAndWritesOneRoundLine) {
    for (const auto& c : kReportCases) {
        FakeView view;
        view.lifeTime = c.lifeTime;
        RunState run;
        run.roundsToRun = c.roundsToRun;
        run.roundCounter = c.roundCounter;
        run.movedCount = c.movedCount;
        // relocatedCount is still 0 here, which would count as settled. The first case expects the
        // run to go on, so it relies on the "until settled" choice being off by default.
        ReportRound(run, view);
        EXPECT_EQ(run.stopFlag, c.stops) << c.line;
        EXPECT_EQ(view.log, std::vector<std::string>{c.line});
    }
}

// A run positioned at its first visit, visiting resident 1 first.
class Visit : public SparseWorld {
  protected:
    // The order is the identity, 1, 2, 3 and so on, in place of the shuffle StartRound would make.
    // Tests place only a few residents, so iteration must stay at 1, where resident 1 stands; a
    // later position could name a resident that has no cell.
    Visit() {
        run.visitingOrder.Resize(world.ResidentCount());
        std::iota(run.visitingOrder.begin(), run.visitingOrder.end(), 1);
        run.iteration = 1;
    }
    RunState run;
};

// The lifetime goes from 1 to 0 before it is tested, so the resident sets out although its share,
// 1 / 4, meets the minimum. Testing first would keep it in place for one more visit. The move then
// renews the lifetime, and the smallest fresh value is 0 + 11.
TEST_F(Visit, CountsDownBeforeTheTestSoLifetimeOneMoves) {
    Place(1, 1, 10, 10, 1);
    Place(2, 1, 10, 11);  // content at Minimum 0.25
    VisitResident(run, world, random, view);
    EXPECT_EQ(run.currentResident, 1);
    EXPECT_EQ(view.iterationsShown, std::vector<int>{1});
    EXPECT_EQ(run.movedCount, 1);
    EXPECT_NE(world.Grid().at(10, 10), 1);
    EXPECT_GE(world.Residents()[1].lifetime, 11);
}

TEST_F(Visit, AContentResidentWithLifetimeLeftStays) {
    Place(1, 1, 10, 10, 5);
    Place(2, 1, 10, 11);
    VisitResident(run, world, random, view);
    EXPECT_EQ(run.movedCount, 0);
    EXPECT_EQ(world.Grid().at(10, 10), 1);
    EXPECT_EQ(world.Residents()[1].lifetime, 4);
    EXPECT_TRUE(view.drawing.empty());
}

TEST_F(Visit, ADiscontentedResidentMovesAndKeepsItsCount) {
    Place(1, 1, 10, 10, 5);
    Place(2, 1, 10, 11);
    Place(3, 1, 12, 10);  // (11, 10), between 1 and 3, is the one cell with two like neighbours
    view.minimum = 0.5;   // one like neighbour is not enough
    VisitResident(run, world, random, view);
    EXPECT_EQ(run.movedCount, 1);
    // The searcher still counts at its old cell, so (11, 10) has residents 1 and 3 beside it and
    // scores 2 / 4 = 0.5. Once resident 1 has moved there, only resident 3 remains as a like
    // neighbour.
    EXPECT_EQ(run.targetCell, (TargetCell{11, 10}));
    EXPECT_EQ(world.Grid().at(11, 10), 1);
    EXPECT_EQ(world.Residents()[1].lifetime, 4);
    EXPECT_EQ(view.drawing.size(), 2u);
}

TEST_F(Visit, AStrandedResidentAtLifetimeZeroSetsOutAgainInsteadOfWrapping) {
    // Residents 1 and 2 of group 1 are content with each other, and every cell around them is
    // taken by group 2, so no vacant cell has a like neighbour: resident 1 cannot move.
    Place(1, 1, 10, 10, 0);
    Place(2, 1, 10, 11);
    constexpr std::array<std::array<int, 2>, 6> kAround = {
        {{10, 9}, {9, 10}, {11, 10}, {9, 11}, {11, 11}, {10, 12}}};
    for (std::size_t i = 0; i < kAround.size(); ++i)
        Place(static_cast<int>(i) + 3, 2, kAround[i][0], kAround[i][1]);
    // Contentment is required first, so that the spent lifetime is the only reason to set out.
    ASSERT_TRUE(IsContent(world, 1, 0.25));

    // StartRound is not called between the visits, so movedCount adds up to 1 and then 2. Only a
    // completed move renews a lifetime, so it stays at 0, and the second visit must not count
    // below that.
    for (int visit = 1; visit <= 2; ++visit) {
        VisitResident(run, world, random, view);
        EXPECT_EQ(run.movedCount, visit);
        EXPECT_TRUE(run.targetCell.IsNone());
        EXPECT_EQ(world.Residents()[1].lifetime, 0);
        EXPECT_EQ(world.Grid().at(10, 10), 1);
    }
    EXPECT_TRUE(view.drawing.empty());
}

TEST(RunSimulation, OneRoundGivesOneLineThenTheEnd) {
    for (bool lifeTime : {false, true}) {
        World world;
        RandomSource random(2);
        FakeView view;
        view.rounds = 1;
        view.lifeTime = lifeTime;
        RunSimulation(world, random, view);
        ASSERT_EQ(view.log.size(), 2u);
        // A search with rfind limited to position 0 tests for a prefix; the movers' count after it
        // depends on the draws and is left open.
        EXPECT_EQ(view.log[0].rfind("1 : ", 0), 0u) << view.log[0];
        EXPECT_EQ(view.log[1], "Normal End of Job");
        EXPECT_EQ(view.roundsShown, std::vector<int>{1});
        std::vector<int> positions(kResidents);
        std::iota(positions.begin(), positions.end(), 1);
        EXPECT_EQ(view.iterationsShown, positions);
        EXPECT_EQ(std::vector<std::string>(view.drawing.begin(), view.drawing.begin() + 2),
                  (std::vector<std::string>{"clear", "map"}));
        EXPECT_TRUE(IsWhole(world));
    }
}

std::vector<std::string> RunLog(std::uint64_t seed, int rounds, double minimum, bool lifeTime) {
    World world;
    RandomSource random(seed);
    FakeView view;
    view.rounds = rounds;
    view.minimum = minimum;
    view.lifeTime = lifeTime;
    RunSimulation(world, random, view);
    EXPECT_TRUE(IsWhole(world));
    return view.log;
}

TEST(RunSimulation, WithLifeTimeCheckedRunsEveryRound) {
    // At 0.5 some rounds may be quiet, but with "LifeTime" checked they do not stop the run, so
    // the log holds 50 round lines and the closing one.
    const auto log = RunLog(3, 50, 0.5, true);
    ASSERT_EQ(log.size(), 51u);
    for (int round = 1; round <= 50; ++round) {
        const std::string& line = log[static_cast<std::size_t>(round - 1)];
        EXPECT_EQ(line.rfind(std::to_string(round) + " : ", 0), 0u) << line;
    }
    EXPECT_EQ(log.back(), "Normal End of Job");
}

// Each call builds its own world and generator, so the seed is all that differs between runs 11
// and 12. The run reseeds at its start, and the seed given to the constructor must still decide
// the result.
TEST(RunSimulation, TheSameSeedRepeatsTheRunAndAnotherDoesNot) {
    const auto first = RunLog(11, 50, 0.25, true);
    EXPECT_EQ(RunLog(11, 50, 0.25, true), first);
    EXPECT_NE(RunLog(12, 50, 0.25, true), first);
}

// World, generator and view are all reused. The second run must place a new population over the
// old one and count from round 1, while the log keeps the first run's two lines.
TEST(RunSimulation, ASecondRunAppendsItsLinesFromRoundOneAgain) {
    World world;
    RandomSource random(6);
    FakeView view;
    view.rounds = 1;
    RunSimulation(world, random, view);
    RunSimulation(world, random, view);
    ASSERT_EQ(view.log.size(), 4u);
    EXPECT_EQ(view.log[2].rfind("1 : ", 0), 0u);
    EXPECT_EQ(view.log[3], "Normal End of Job");
    EXPECT_EQ(view.roundsShown, (std::vector<int>{1, 1}));
}

}  // namespace
}  // namespace sortgrid
