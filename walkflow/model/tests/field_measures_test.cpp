// The field's measures on a few walkers placed by hand, each value worked out here.

#include "field_measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace walkflow {
namespace {

// 10 pixels a metre, half a second a step; the area 100 x 100 pixels = 100 m^2.
constexpr FieldScale kScale{10.0, 0.5};
constexpr MeasurementArea kArea{0.0, 100.0, 200.0, 300.0};
constexpr CorridorSides kSides{0.0, 100.0};

FieldWalker At(double x, double y, int crowd = 1) {
    FieldWalker walker;
    walker.at = {x, y};
    walker.crowd = crowd;
    return walker;
}

FieldWalker Stepped(double fromX, double fromY, double toX, double toY, int crowd = 1) {
    FieldWalker walker = At(toX, toY, crowd);
    walker.stepped = true;
    walker.from = {fromX, fromY};
    walker.to = {toX, toY};
    return walker;
}

TEST(AreaOf, IsCutToTheCorridorsLengthBetweenItsWalls) {
    const MeasurementArea middle = AreaOf({90, 310}, 250, 100);
    EXPECT_EQ(middle.left, 90);
    EXPECT_EQ(middle.right, 310);
    EXPECT_EQ(middle.top, 200);
    EXPECT_EQ(middle.bottom, 300);
    const MeasurementArea cut = AreaOf({90, 310}, 100, 200);
    EXPECT_EQ(cut.top, 50);
    EXPECT_EQ(cut.bottom, 200);
}

TEST(ClassicDensity, CountsTheWalkersInTheAreaOverItsSquareMetres) {
    // Five inside (two on its edges), two outside.
    const std::vector<FieldWalker> walkers = {At(10, 210), At(50, 250, 2), At(0, 200),
                                              At(100, 300), At(60, 299), At(50, 199),
                                              At(101, 250)};
    EXPECT_DOUBLE_EQ(ClassicDensity(walkers, kArea, kScale), 5.0 / 100.0);
}

struct VoronoiCase {
    const char* name;
    std::vector<FieldWalker> walkers;
    double persons;  // spread over the area
};

class Voronoi : public ::testing::TestWithParam<VoronoiCase> {};

// The cells are cut to the walls (X 0..100) and the corridor's length (Y 0..500 here).
TEST_P(Voronoi, SpreadsEachWalkerOverItsCell) {
    const VoronoiCase& c = GetParam();
    const std::optional<double> density = VoronoiDensity(c.walkers, kArea, kSides, kScale);
    ASSERT_TRUE(density.has_value());
    EXPECT_NEAR(*density, c.persons / 100.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Voronoi,
    ::testing::Values(
        // One walker owns the whole corridor, 100 x 500: the area holds a fifth of it.
        VoronoiCase{"one", {At(30, 100)}, 0.2},
        // Side by side: each owns half the width, the whole length.
        VoronoiCase{"side_by_side", {At(25, 250), At(75, 250, 2)}, 0.4},
        // One behind the other at Y 150 and 350: the cells meet at Y 250, each holds half the
        // area.
        VoronoiCase{"in_line", {At(50, 150), At(50, 350)}, 100.0 * 50 / (100.0 * 250) * 2},
        // A walker beyond a wall owns no cell.
        VoronoiCase{"beyond_a_wall", {At(30, 100), At(-5, 250)}, 0.2}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Voronoi, HasNoValueWithoutWalkers) {
    EXPECT_FALSE(VoronoiDensity({}, kArea, kSides, kScale).has_value());
}

TEST(MeanSpeed, AveragesTheStepsOfTheWalkersInTheArea) {
    const std::vector<FieldWalker> walkers = {
        Stepped(10, 220, 10, 223),        // 3 pixels
        Stepped(50, 254, 50 + 2.4, 250.8, 2),  // 4 pixels (3.2 along, 2.4 across)
        Stepped(50, 100, 50, 110),        // outside the area
        At(70, 260),                      // entered: no step
    };
    // 3.5 pixels = 0.35 m in 0.5 s.
    EXPECT_NEAR(*MeanSpeed(walkers, kArea, kScale), 0.7, 1e-12);
    EXPECT_FALSE(MeanSpeed(std::vector<FieldWalker>{At(70, 260)}, kArea, kScale).has_value());
}

TEST(SpecificFlow, CountsEachCrowdsCrossingsOfTheMiddleLinePerMetreAndSecond) {
    const std::vector<FieldWalker> walkers = {
        Stepped(10, 248, 10, 252),      // crowd 1 crosses Y 250 downwards
        Stepped(20, 245, 20, 250),      // reaching the line counts
        Stepped(30, 240, 30, 245),      // short of it
        Stepped(40, 252, 40, 248),      // crowd 1 walking up: not its way
        Stepped(60, 252, 60, 247, 2),   // crowd 2 crosses upwards
        Stepped(120, 248, 120, 252),    // beyond the walls
        At(70, 250),                    // no step
    };
    // Crossings / (0.5 s x 10 m).
    EXPECT_DOUBLE_EQ(SpecificFlow(walkers, 1, kArea, kScale), 2 / 5.0);
    EXPECT_DOUBLE_EQ(SpecificFlow(walkers, 2, kArea, kScale), 1 / 5.0);
}

struct LaneCase {
    const char* name;
    std::vector<FieldWalker> walkers;
    std::optional<double> index;
    int lanes;
};

class Lanes : public ::testing::TestWithParam<LaneCase> {};

// Lane length 50: neighbours within 4 pixels across and 25 along.
TEST_P(Lanes, IndexAndCount) {
    const LaneCase& c = GetParam();
    const std::optional<double> index = LaneIndex(c.walkers, kArea, 50.0);
    ASSERT_EQ(index.has_value(), c.index.has_value());
    if (index) {
        EXPECT_NEAR(*index, *c.index, 1e-12);
    }
    EXPECT_EQ(LaneCount(c.walkers, kArea), c.lanes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lanes,
    ::testing::Values(
        // Two clean lanes of three: phi = 1 each. Shuffled, a walker's two neighbours are drawn
        // from 5 others, 2 of its crowd: p = 2/5, E = (2p - 1)^2 + 4 Var / 4 with
        // Var = 2 p (1 - p) (5 - 2) / (5 - 1) = 0.36: R = 0.04 + 0.36 = 0.4; (1 - R) / (1 - R).
        LaneCase{"clean",
                 {At(10, 200), At(10, 210), At(10, 220), At(50, 200, 2), At(50, 210, 2),
                  At(50, 220, 2)},
                 1.0,
                 2},
        // The crowds alternate along each lane: the middle walkers' neighbours are both of the
        // other crowd (phi 1), the ends' one of each (phi 0): Phi = 1/3, (1/3 - 0.4) / 0.6.
        LaneCase{"alternating",
                 {At(10, 200), At(10, 210, 2), At(10, 220), At(50, 200, 2), At(50, 210),
                  At(50, 220, 2)},
                 (1.0 / 3 - 0.4) / 0.6,
                 2},
        // One neighbour each: phi is 1 whatever the labels, so the index has no value.
        LaneCase{"pairs", {At(10, 200), At(10, 210), At(50, 200, 2), At(50, 210, 2)}, {}, 2},
        // One crowd only.
        LaneCase{"one_crowd", {At(10, 200), At(10, 210), At(50, 200)}, {}, 1},
        // Strips of 8 pixels: crowd 1 in strips 0 and 1, crowd 2 in 2 and (after an empty
        // strip) 4, a tie in 5, crowd 1 in 6: three lanes. Neighbours too far along: no index.
        LaneCase{"strips",
                 {At(2, 200), At(10, 300), At(20, 250, 2), At(35, 200, 2), At(41, 230),
                  At(42, 290, 2), At(50, 260)},
                 {},
                 3}),
    [](const auto& param) { return std::string(param.param.name); });

// Labels shuffled at random over a fixed crowd of places give 0 on average: the index is
// measured against exactly that expectation.
TEST(LaneIndex, IsZeroOnAverageForCrowdsMixedAtRandom) {
    std::vector<FieldWalker> walkers;
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 9; ++row)
            walkers.push_back(At(10 + 15 * column + (row % 2) * 3, 205 + 11 * row));
    }
    std::vector<int> crowds(walkers.size(), 1);
    std::fill(crowds.begin(), crowds.begin() + 20, 2);
    std::mt19937 shuffle(7);
    double sum = 0.0;
    constexpr int kShuffles = 4000;
    for (int k = 0; k < kShuffles; ++k) {
        std::shuffle(crowds.begin(), crowds.end(), shuffle);
        for (std::size_t i = 0; i < walkers.size(); ++i) walkers[i].crowd = crowds[i];
        sum += LaneIndex(walkers, kArea, 50.0).value();
    }
    EXPECT_NEAR(sum / kShuffles, 0.0, 0.02);
}

}  // namespace
}  // namespace walkflow
