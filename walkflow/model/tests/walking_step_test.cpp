/*
 * Places a few walkers by hand and calls the parts of a walker's turn directly. ChooseSide has to
 * run before a step is searched or taken, because it clears and refills the pressures and
 * obstacles in the run's scratch that the search reads. StepWalker then moves the walker and
 * reports the erasure and the drawing to the fake view. CheckExit needs no side choice, as it
 * looks only at the crowd form and the walker's position.
 */
#include "walking_step.h"

#include <gtest/gtest.h>

#include <cmath>

#include "walk_fixture.h"

namespace walkflow {
namespace {

using testing::FakeView;
using testing::SeedWithFirstDraw;

// GoogleTest builds a new fixture for each test, so placements, scratch and the source seeded with
// 1 start afresh. Loops inside one test share them and must place a moved walker again.
class WalkingStep : public ::testing::Test, public testing::WalkFixture {
  protected:
    common::RandomSource random{1};
};

TEST_F(WalkingStep, WorkedExampleSidestepsLeftAndStepsFreely) {
    Place(1, 1, 200, 100);  // look point (200, 107)
    Place(2, 1, 203, 115);  // oncoming, d2 = 9 + 64 = 73, in the blocking box

    const SideChoice side = ChooseSide(world, run, random, 1, 1);
    EXPECT_EQ(side, SideChoice::Left);
    // The other walker has the larger X, so its whole weight goes to the right sum and the
    // sidestep goes left.
    EXPECT_EQ(run.scratch.pressureRight, 1.0 / 73);
    EXPECT_EQ(run.scratch.pressureLeft, 0.0);
    EXPECT_TRUE(run.scratch.nearMarks.IsMarked(2, 1));
    // The walker lies 7 from its own look point, well within the mark radius, so it has to be left
    // out explicitly.
    EXPECT_FALSE(run.scratch.nearMarks.IsMarked(1, 1));

    StepWalker(world, run, random, view, 1, 1, side);
    // 0.375 of a turn, 7 pixels: 7 / sqrt(2) = 4.9497474683 to each side.
    EXPECT_NEAR(At(1, 1).x, 195.0502525317, 1e-9);
    EXPECT_NEAR(At(1, 1).y, 104.9497474683, 1e-9);
    // The heading is 135 degrees, toward smaller X and larger Y. Unlike the tolerant checks above,
    // these two demand the same bits as the library's cosine and sine give.
    EXPECT_EQ(At(1, 1).x, 200.0 + 7.0 * std::cos(0.375 * 6.283185307179586));
    EXPECT_EQ(At(1, 1).y, 100.0 + 7.0 * std::sin(0.375 * 6.283185307179586));

    // Erased at the old position, drawn at the new one.
    ASSERT_EQ(view.events.size(), 2u);
    EXPECT_EQ(view.events[0].kind, FakeView::Kind::Erase);
    // The view is told only crowd and number, so the old position can appear here only if the
    // erasure comes before the table is changed.
    EXPECT_EQ(view.events[0].at.x, 200.0);
    EXPECT_EQ(view.events[0].at.y, 100.0);
    EXPECT_EQ(view.events[1].kind, FakeView::Kind::Draw);
    EXPECT_EQ(view.events[1].at.x, At(1, 1).x);
}

// The side on which the other walker adds its pressure, Right being larger X; the sidestep goes
// the opposite way.
enum class Pressed { Nowhere, Right, Left };

// The other walker is placed relative to the look point, so the same numbers serve both walking
// directions. The expectations build on each other: marking needs a distance of at most 25,
// pressing also needs an oncoming walker strictly beyond the look point, and blocking also needs
// it less than 14 deep and less than 6 to the side.
struct MarkCase {
    const char* name;
    int crowd;       // of the walker at (200, 100) (crowd 1) or (200, 300) (crowd 2)
    int otherCrowd;  // the one other walker near it
    double dx;       // other's X minus the walker's X
    double ahead;    // how far the other lies beyond the look point, in the walker's direction
    bool otherFinished;
    bool marked;
    Pressed pressed;
    SideChoice side;

    friend void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }
};

class MarkingAndBlocking : public WalkingStep, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkingAndBlocking, MarksCountsAndBlocksOnlyAsTheBoxSays) {
    const MarkCase& c = GetParam();
    // Number 1 of the walker's own crowd is the walker itself, so a companion has to be number 2.
    const int other = c.otherCrowd == c.crowd ? 2 : 1;
    const double y = c.crowd == 1 ? 100.0 : 300.0;
    const double direction = c.crowd == 1 ? 1.0 : -1.0;
    // A speed factor of 1 makes the full step 7. For crowd 2 the look point is then 293, and a
    // walker 8 ahead of it stands at 285.
    const double lookY = y + direction * 7.0;
    Place(c.crowd, 1, 200, y);
    Place(c.otherCrowd, other, 200 + c.dx, lookY + direction * c.ahead);
    // The finished walker stays at its near place here, so it is the mark and not a parked
    // position that must exclude it.
    run.finished[c.otherCrowd][other] = c.otherFinished;

    EXPECT_EQ(ChooseSide(world, run, random, c.crowd, 1), c.side);
    EXPECT_EQ(run.scratch.nearMarks.IsMarked(c.otherCrowd, other), c.marked);
    EXPECT_FALSE(run.scratch.nearMarks.IsMarked(c.crowd, 1));
    const double weight = 1.0 / (c.dx * c.dx + c.ahead * c.ahead);
    EXPECT_DOUBLE_EQ(run.scratch.pressureRight, c.pressed == Pressed::Right ? weight : 0.0);
    EXPECT_DOUBLE_EQ(run.scratch.pressureLeft, c.pressed == Pressed::Left ? weight : 0.0);
}

using enum SideChoice;
// Limits are tried on the value and just beside it, such as 14 and 13.999. An equal X counts as
// the left side, because only a strictly larger X presses right.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkingAndBlocking,
    ::testing::Values(
        MarkCase{"ExactlyMarkRadiusAheadCounts", 1, 2, 0, 25, false, true, Pressed::Left, None},
        MarkCase{"JustPastMarkRadiusIsIgnored", 1, 2, 0, 25.000001, false, false, Pressed::Nowhere,
                 None},
        MarkCase{"LevelWithLookPointIsMarkedOnly", 1, 2, 3, 0, false, true, Pressed::Nowhere, None},
        MarkCase{"BeforeLookPointIsMarkedOnly", 1, 2, 0, -3, false, true, Pressed::Nowhere, None},
        MarkCase{"SameXInBoxPressesLeftSoStepsRight", 1, 2, 0, 8, false, true, Pressed::Left,
                 Right},
        MarkCase{"LargerXInBoxStepsLeft", 1, 2, 3, 8, false, true, Pressed::Right, Left},
        MarkCase{"DepthOfBoxDoesNotBlock", 1, 2, 0, 14, false, true, Pressed::Left, None},
        MarkCase{"JustInsideDepthBlocks", 1, 2, 1, 13.999, false, true, Pressed::Right, Left},
        MarkCase{"HalfWidthRightDoesNotBlock", 1, 2, 6, 8, false, true, Pressed::Right, None},
        MarkCase{"HalfWidthLeftDoesNotBlock", 1, 2, -6, 8, false, true, Pressed::Left, None},
        MarkCase{"JustInsideHalfWidthBlocks", 1, 2, -5.999, 8, false, true, Pressed::Left, Right},
        MarkCase{"OwnCrowdNeverPressesOrBlocks", 1, 1, 0, 8, false, true, Pressed::Nowhere, None},
        MarkCase{"FinishedWalkerIsIgnored", 1, 2, 0, 8, true, false, Pressed::Nowhere, None},
        MarkCase{"UpwardCrowdBlockedFromLargerXStepsLeft", 2, 1, 3, 8, false, true, Pressed::Right,
                 Left},
        MarkCase{"UpwardCrowdLevelIsMarkedOnly", 2, 1, 3, 0, false, true, Pressed::Nowhere, None},
        MarkCase{"UpwardCrowdExactlyMarkRadiusAheadCounts", 2, 1, 0, 25, false, true, Pressed::Left,
                 None}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WalkingStep, TieOfPressuresIsBrokenByOneDraw) {
    Place(1, 1, 200, 100);
    Place(2, 1, 197, 115);  // a blocking pair placed symmetrically about X = 200
    Place(2, 2, 203, 115);
    for (const bool below : {true, false}) {
        // Both oncoming walkers are at squared distance 73, so the sums tie and the first draw of
        // this source decides the side.
        common::RandomSource coin(SeedWithFirstDraw(below));
        EXPECT_EQ(ChooseSide(world, run, coin, 1, 1), below ? Left : Right);
        EXPECT_EQ(run.scratch.pressureRight, run.scratch.pressureLeft);
    }
}

struct ShortenCase {
    double otherY;  // an own-crowd walker straight ahead of the walker at (200, 100)
    double length;  // the free step found

    friend void PrintTo(const ShortenCase& c, std::ostream* os) { *os << "ahead at " << c.otherY; }
};

class ShortenedStep : public WalkingStep, public ::testing::WithParamInterface<ShortenCase> {};

TEST_P(ShortenedStep, TriesFullTwoThirdsAndOneThird) {
    Place(1, 1, 200, 100);
    Place(1, 2, 200, GetParam().otherY);
    // A companion never presses, so no side is chosen, but this call also files it as the obstacle
    // that FindFreeStep reads.
    ASSERT_EQ(ChooseSide(world, run, random, 1, 1), None);
    const Stride step = FindFreeStep(world, run, random, 1, 1, {0.25 * kFullTurn, 7.0});
    EXPECT_EQ(step.theta, 0.25 * kFullTurn);
    EXPECT_EQ(step.length, GetParam().length);
}

// The lengths are written as repeated subtractions, as the search computes them, because the
// comparison is exact and two thirds of 7 worked out another way could round differently.
INSTANTIATE_TEST_SUITE_P(Cases, ShortenedStep,
                         ::testing::Values(ShortenCase{113, 7.0},  // exactly 6 away is free
                                           ShortenCase{112.999, 7.0 - 7.0 / 3},
                                           ShortenCase{109, 7.0 - 7.0 / 3 - 7.0 / 3}));

TEST_F(WalkingStep, BlockedAheadStepsSidewaysAwayFromThePressure) {
    struct Case {
        double oncomingX;  // one oncoming walker beside the look point
        double endX;
    };
    // At (215, 120) the oncoming walker has squared distance 225 + 169 = 394 from the look point,
    // inside 625, so it presses on the right. Being 15 to the side it does not block, and the
    // sideways step goes to 193. The second case mirrors this.
    for (const Case c : {Case{215, 193}, Case{185, 207}}) {
        Place(1, 1, 200, 100);
        Place(1, 2, 200, 104.5);  // full step, two thirds and one third all end too close
        Place(2, 1, c.oncomingX, 120);
        const SideChoice side = ChooseSide(world, run, random, 1, 1);
        ASSERT_EQ(side, None);  // pressure, but nobody blocks
        StepWalker(world, run, random, view, 1, 1, side);
        EXPECT_NEAR(At(1, 1).x, c.endX, 1e-9);
        // The sine of a half turn is not exactly zero in floating point, so Y is compared with a
        // tolerance.
        EXPECT_NEAR(At(1, 1).y, 100, 1e-9);
    }
}

TEST_F(WalkingStep, SidewaysWithoutPressureFollowsTheCoin) {
    for (const bool below : {true, false}) {
        Place(1, 1, 200, 100);
        Place(1, 2, 200, 104.5);
        common::RandomSource coin(SeedWithFirstDraw(below));
        // With nobody oncoming nothing blocks, so ChooseSide finishes without a draw. The equal
        // zero pressures then leave the first draw to the sideways step.
        StepWalker(world, run, coin, view, 1, 1, ChooseSide(world, run, coin, 1, 1));
        EXPECT_NEAR(At(1, 1).x, below ? 193 : 207, 1e-9);
    }
}

// Whichever side the coin picks, its three tries end too close to a neighbour. The length left
// after the last third is zero only within rounding, hence the tolerance.
TEST_F(WalkingStep, BoxedInWalkerStaysButIsRedrawn) {
    Place(1, 1, 200, 100);
    Place(1, 2, 200, 104.5);  // ahead
    Place(1, 3, 205, 100);    // to the right
    Place(1, 4, 195, 100);    // to the left
    StepWalker(world, run, random, view, 1, 1, ChooseSide(world, run, random, 1, 1));
    EXPECT_NEAR(At(1, 1).x, 200, 1e-9);
    EXPECT_NEAR(At(1, 1).y, 100, 1e-9);
    ASSERT_EQ(view.events.size(), 2u);
    EXPECT_EQ(view.events[0].kind, FakeView::Kind::Erase);
    EXPECT_EQ(view.events[1].kind, FakeView::Kind::Draw);
}

enum class Outcome { Stays, Finishes, ReentersAtTop, ReentersAtBottom };

struct ExitCase {
    const char* name;
    int crowd;
    CrowdForm form;
    double y;
    Outcome outcome;

    friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }
};

class Exit : public WalkingStep, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(Exit, LeavesOrReentersOnlyPastTheEnd) {
    const ExitCase& c = GetParam();
    world.crowdForm = c.form;
    Place(c.crowd, 1, 150, c.y);
    // Copied before the call, so that it can predict the single draw for the re-entry place.
    common::RandomSource expected = random;
    CheckExit(world, run, random, view, c.crowd, 1);

    const bool moved = c.outcome != Outcome::Stays;
    EXPECT_EQ(run.finished[c.crowd][1], c.outcome == Outcome::Finishes);
    // Finishing erases without drawing, re-entry erases and draws, and staying touches nothing.
    ASSERT_EQ(view.events.size(), c.outcome == Outcome::Finishes ? 1u : moved ? 2u : 0u);
    if (!moved) {
        EXPECT_EQ(At(c.crowd, 1).y, c.y);
        return;
    }
    EXPECT_EQ(view.events[0].kind, FakeView::Kind::Erase);
    EXPECT_EQ(view.events[0].at.y, c.y);
    if (c.outcome == Outcome::Finishes) {
        EXPECT_EQ(At(c.crowd, 1).x, -999.999);
        EXPECT_EQ(At(c.crowd, 1).y, -999.999);
        return;
    }
    // One draw spreads the re-entry over X from 100 to 300; a draw of 0.5 gives 200.
    EXPECT_EQ(At(c.crowd, 1).x, 100 + 200 * expected.Uniform());
    EXPECT_EQ(At(c.crowd, 1).y, c.outcome == Outcome::ReentersAtTop ? 0.0 : 500.0);
    EXPECT_EQ(view.events[1].kind, FakeView::Kind::Draw);
    EXPECT_EQ(view.events[1].at.y, At(c.crowd, 1).y);
}

// The end itself still belongs to the way: 455 stays and 455.000001 leaves. The cycle case at 460
// shows that the one-shot end has no effect in that form.
INSTANTIATE_TEST_SUITE_P(
    Cases, Exit,
    ::testing::Values(
        ExitCase{"OneShotDownAtEndStays", 1, CrowdForm::OneShot, 455, Outcome::Stays},
        ExitCase{"OneShotDownPastEndFinishes", 1, CrowdForm::OneShot, 455.000001,
                 Outcome::Finishes},
        ExitCase{"OneShotUpAtEndStays", 2, CrowdForm::OneShot, 45, Outcome::Stays},
        ExitCase{"OneShotUpPastEndFinishes", 2, CrowdForm::OneShot, 44.999999, Outcome::Finishes},
        ExitCase{"OneShotUpwardCrowdIgnoresLowerEnd", 2, CrowdForm::OneShot, 470, Outcome::Stays},
        ExitCase{"CycleDownAtEdgeStays", 1, CrowdForm::Cycle, 500, Outcome::Stays},
        ExitCase{"CycleDownPastOneShotEndStays", 1, CrowdForm::Cycle, 460, Outcome::Stays},
        ExitCase{"CycleDownPastEdgeReentersAtTop", 1, CrowdForm::Cycle, 500.000001,
                 Outcome::ReentersAtTop},
        ExitCase{"CycleUpAtEdgeStays", 2, CrowdForm::Cycle, 0, Outcome::Stays},
        ExitCase{"CycleUpPastEdgeReentersAtBottom", 2, CrowdForm::Cycle, -0.000001,
                 Outcome::ReentersAtBottom}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The rule compares distances; the code compares their squares. The two agree because each
// threshold's square is exact and sqrt rounds correctly: at "<" thresholds the largest square
// below t * t still has a root below t, at the "<=" threshold the smallest square above has a
// root above it.
TEST(DistanceThresholds, SquaredComparisonsAgreeWithDistances) {
    for (const double strict : {kLeastDistance, 8.0}) {
        const double square = strict * strict;
        EXPECT_EQ(std::sqrt(square), strict);
        // nextafter gives the closest double below the square, the hardest value for the strict
        // test; if its root stays below the threshold, so do the roots of smaller squares.
        EXPECT_LT(std::sqrt(std::nextafter(square, 0.0)), strict);
    }
    const double square = kMarkRadius * kMarkRadius;
    EXPECT_EQ(std::sqrt(square), kMarkRadius);
    EXPECT_GT(std::sqrt(std::nextafter(square, 2 * square)), kMarkRadius);
}

}  // namespace
}  // namespace walkflow
