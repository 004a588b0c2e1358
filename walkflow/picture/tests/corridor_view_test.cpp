// The corridor view pixel by pixel: ground, walls, walker discs, erasing, clipping.
#include "corridor_view.h"

#include "walking_step.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

namespace walkflow {

// Positions read as numbers in the test output.
void PrintTo(const Position& position, std::ostream* out) {
    *out << '(' << position.x << ", " << position.y << ')';
}

namespace {

using common::Canvas;
using common::Colour;
namespace colours = common::colours;

// Any ground but black, red and blue, so every pixel tells what covered it.
constexpr Colour kGround{255, 255, 255};

/// A fresh view of the empty corridor and one walker per crowd to place.
class CorridorTest : public testing::Test {
  protected:
    CorridorTest() { corridor_.DrawEmptyCorridor(); }

    /// The empty corridor as DrawEmptyCorridor leaves it.
    static Canvas EmptyCorridor() {
        Canvas canvas(1, 1);
        World world;
        CorridorView(canvas, world, kGround).DrawEmptyCorridor();
        return canvas;
    }

    /// The empty corridor with one disc drawn by hand in the box from (x1, y1) to (x1 + 8,
    /// y1 + 8).
    static Canvas CorridorWithDisc(int x1, int y1, Colour inside) {
        Canvas canvas = EmptyCorridor();
        canvas.SetPen(colours::kBlack);
        canvas.SetBrush(inside);
        canvas.Ellipse(x1, y1, x1 + 2 * kDiscReach, y1 + 2 * kDiscReach);
        return canvas;
    }

    void Place(int crowd, double x, double y) { world_.walkerTable[crowd][1] = {x, y}; }

    /// The first few pixels where `canvas_` differs from `expected`, as "(x, y)" text.
    std::string Differences(const Canvas& expected) const {
        std::ostringstream found;
        int count = 0;
        for (int y = 0; y < canvas_.Height(); ++y)
            for (int x = 0; x < canvas_.Width(); ++x)
                if (canvas_.Pixel(x, y) != expected.Pixel(x, y) && count++ < 10)
                    found << '(' << x << ", " << y << ") ";
        return found.str();
    }

    World world_;
    Canvas canvas_{kViewWidth, kViewHeight};
    CorridorView corridor_{canvas_, world_, kGround};
};

TEST(RoundHalfToEven, RoundsToTheNearestIntegerAndHalvesToTheEvenOne) {
    struct Case {
        double value, rounded;
    };
    constexpr Case kCases[] = {
        {200.5, 200.0},
        {201.5, 202.0},
        {100.5, 100.0},
        {101.5, 102.0},
        {0.5, 0.0},
        {-0.5, 0.0},
        {-1.5, -2.0},
        {-2.5, -2.0},
        {200.4, 200.0},
        {200.6, 201.0},
        {-0.6, -1.0},
        {-999.999, -1000.0},
        {0.49999999999999994, 0.0},                // the largest double below 0.5
        {4503599627370497.0, 4503599627370497.0},  // 2^52 + 1: already an integer
        {4503599627370495.5, 4503599627370496.0},  // the last halves below 2^52
        {-4503599627370494.5, -4503599627370494.0},
        {1e300, 1e300},
        {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : kCases) EXPECT_EQ(RoundHalfToEven(c.value), c.rounded) << c.value;
    EXPECT_TRUE(std::isnan(RoundHalfToEven(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::signbit(RoundHalfToEven(-0.25)));
}

// Against the library's rounding in its default mode (to nearest, halves to even): quarters
// around the view and beyond, and random values of every size from 1/8 up to 2^53.
TEST(RoundHalfToEven, AgreesWithTheLibrarysRoundingToNearest) {
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    for (int quarter = -8000; quarter <= 8000; ++quarter) {
        const double value = quarter / 4.0;
        ASSERT_EQ(RoundHalfToEven(value), std::nearbyint(value)) << value;
    }
    std::uint64_t bits = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 100000; ++i) {
        bits = bits * 6364136223846793005u + 1442695040888963407u;
        const std::uint64_t exponent = 1020 + static_cast<std::uint64_t>(i % 57);
        const double value = std::bit_cast<double>((bits & 0x800FFFFFFFFFFFFFu) | (exponent << 52));
        ASSERT_EQ(RoundHalfToEven(value), std::nearbyint(value)) << value;
    }
}

TEST_F(CorridorTest, DrawEmptyCorridorSizesTheViewAndDrawsTheGroundAndTheWallsOnly) {
    Canvas small(10, 10);
    CorridorView(small, world_, kGround).DrawEmptyCorridor();
    ASSERT_EQ(small.Width(), kViewWidth);
    ASSERT_EQ(small.Height(), kViewHeight);
    // The walls are the pixel columns 90 and 310 from y 50 to 449; everything else is ground.
    for (int y = 0; y < kViewHeight; ++y) {
        for (int x = 0; x < kViewWidth; ++x) {
            const bool wall = (x == 90 || x == 310) && y >= 50 && y <= 449;
            ASSERT_EQ(small.Pixel(x, y), wall ? colours::kBlack : kGround) << x << ", " << y;
        }
    }
    EXPECT_EQ(small.Pen(), kGround);
}

TEST_F(CorridorTest, RedrawWallsLeavesThePenInTheGround) {
    corridor_.DrawPosition(1, 1);
    corridor_.RedrawWalls();
    EXPECT_EQ(canvas_.Pen(), kGround);
}

// A walker's disc: its position rounded half to even, the ellipse in the box from (x - 4,
// y - 4) to (x + 4, y + 4), black outline, red (crowd 1) or blue (crowd 2) inside.
struct DiscCase {
    int crowd;
    double x, y;
    int boxLeft, boxTop;

    friend void PrintTo(const DiscCase& c, std::ostream* out) {
        *out << "crowd " << c.crowd << " at (" << c.x << ", " << c.y << ")";
    }
};

class DiscTest : public CorridorTest, public testing::WithParamInterface<DiscCase> {};

TEST_P(DiscTest, LiesInTheBoxAroundTheRoundedPosition) {
    const DiscCase& c = GetParam();
    Place(c.crowd, c.x, c.y);
    corridor_.DrawPosition(c.crowd, 1);
    const Colour inside = kCrowdColours[static_cast<std::size_t>(c.crowd - 1)];
    EXPECT_EQ(Differences(CorridorWithDisc(c.boxLeft, c.boxTop, inside)), "");
    const int centreX = c.boxLeft + kDiscReach;
    const int centreY = c.boxTop + kDiscReach;
    if (centreY >= 0) {
        EXPECT_EQ(canvas_.Pixel(centreX, centreY), inside);
        EXPECT_EQ(canvas_.Pixel(c.boxLeft, centreY), colours::kBlack);
    }
    EXPECT_EQ(canvas_.Pixel(c.boxLeft - 1, centreY), kGround);
    EXPECT_EQ(canvas_.Pixel(c.boxLeft + 2 * kDiscReach, centreY), kGround);
}

INSTANTIATE_TEST_SUITE_P(
    CorridorView, DiscTest,
    testing::Values(DiscCase{1, 200.5, 100.5, 196, 96},     // halves round down to even
                    DiscCase{2, 201.5, 101.5, 198, 98},     // and up to even
                    DiscCase{1, 150.49, 300.51, 146, 297},  // nearest otherwise
                    DiscCase{2, 120.0, 2.0, 116, -2}));     // at the top edge: its lower part

// Walkers whose disc lies wholly outside the view, parked walkers and walkers far away leave
// no mark (and no integer overflow on the way).
class OutsideTest : public CorridorTest, public testing::WithParamInterface<Position> {};

TEST_P(OutsideTest, LeavesNoMark) {
    Place(1, GetParam().x, GetParam().y);
    Place(2, GetParam().x, GetParam().y);
    corridor_.DrawPosition(1, 1);
    corridor_.EraseWalker(2, 1);
    corridor_.DrawPosition(2, 1);
    EXPECT_EQ(Differences(EmptyCorridor()), "");
}

constexpr double kHuge = std::numeric_limits<double>::max();

INSTANTIATE_TEST_SUITE_P(CorridorView, OutsideTest,
                         testing::Values(Position{200.0, -10.0},        // box y -14..-7
                                         Position{200.0, -4.5},         // rounds to -4: y -8..-1
                                         Position{200.0, 504.0},        // box y 500..507
                                         Position{-4.0, 250.0},         // box x -8..-1
                                         Position{404.0, 250.0},        // box x 400..407
                                         Position{-999.999, -999.999},  // parked
                                         Position{3.0e9, 250.0}, Position{200.0, -3.0e9},
                                         Position{kHuge, -kHuge}, Position{std::nan(""), 100.0}));

TEST_F(CorridorTest, EraseCoversExactlyThePixelsOfTheDisc) {
    constexpr Position kPlaces[] = {{200.5, 100.5}, {201.5, 250.0}, {3.0, 497.0}, {398.6, 1.4}};
    for (const Position& place : kPlaces) {
        Place(2, place.x, place.y);
        corridor_.DrawPosition(2, 1);
        corridor_.EraseWalker(2, 1);
        EXPECT_EQ(Differences(EmptyCorridor()), "") << place.x << ", " << place.y;
    }
}

TEST_F(CorridorTest, WallsAreWholeAgainAfterADiscTouchedThem) {
    // One disc erased on a wall cuts it; another drawn over the other wall covers it.
    Place(1, 90.0, 200.0);
    corridor_.DrawPosition(1, 1);
    corridor_.EraseWalker(1, 1);
    Place(2, 311.0, 449.0);
    corridor_.DrawPosition(2, 1);
    EXPECT_EQ(canvas_.Pixel(90, 200), kGround);
    EXPECT_EQ(canvas_.Pixel(310, 449), colours::kBlue);

    corridor_.RedrawWalls();
    for (int y = 50; y <= 449; ++y) {
        ASSERT_EQ(canvas_.Pixel(90, y), colours::kBlack) << y;
        ASSERT_EQ(canvas_.Pixel(310, y), colours::kBlack) << y;
    }
    // The walls end at y 449; the disc keeps its pixel below.
    EXPECT_EQ(canvas_.Pixel(310, 450), colours::kBlue);
    EXPECT_EQ(canvas_.Pixel(90, 450), kGround);
    EXPECT_EQ(canvas_.Pixel(90, 49), kGround);
}

TEST_F(CorridorTest, DrawInitialPositionsDrawsWalkersUpToTheCrowdSizeCrowdOneFirst) {
    world_.crowdSize = 50;
    for (int crowd = 1; crowd <= kCrowds; ++crowd)
        for (int walker = 1; walker <= kMaxCrowdSize; ++walker)
            world_.walkerTable[crowd][walker] = {kParkedAt, kParkedAt};
    world_.walkerTable[1][1] = {150.0, 150.0};
    world_.walkerTable[2][50] = {150.0, 150.0};  // over crowd 1's walker: drawn after it
    world_.walkerTable[1][50] = {250.0, 150.0};
    world_.walkerTable[1][51] = {250.0, 300.0};  // beyond the crowd size
    world_.walkerTable[2][51] = {150.0, 300.0};
    corridor_.DrawInitialPositions();
    EXPECT_EQ(canvas_.Pixel(150, 150), colours::kBlue);
    EXPECT_EQ(canvas_.Pixel(250, 150), colours::kRed);
    EXPECT_EQ(canvas_.Pixel(250, 300), kGround);
    EXPECT_EQ(canvas_.Pixel(150, 300), kGround);
}

}  // namespace
}  // namespace walkflow
