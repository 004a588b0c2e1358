// The field's measures on a few walkers placed by hand, each value worked out here.

#include "field_measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    const std::vector<FieldWalker> walkers = {At(10, 210),  At(50, 250, 2), At(0, 200),
                                              At(100, 300), At(60, 299),    At(50, 199),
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

// The Voronoi density worked out the slow way: each walker's cell cut from the box by every
// other walker's bisector (Sutherland and Hodgman), its part in the area over its whole.
using Corners = std::vector<Position>;

Corners CutCorners(const Corners& polygon, double a, double b, double c) {
    Corners kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Position p = polygon[i];
        const Position q = polygon[(i + 1) % polygon.size()];
        const double fp = a * p.x + b * p.y - c;
        const double fq = a * q.x + b * q.y - c;
        if (fp <= 0) kept.push_back(p);
        if ((fp < 0 && fq > 0) || (fp > 0 && fq < 0)) {
            const double t = fp / (fp - fq);
            kept.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
        }
    }
    return kept;
}

double CornersArea(const Corners& polygon) {
    double twice = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Position p = polygon[i];
        const Position q = polygon[(i + 1) % polygon.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::abs(twice) / 2;
}

double SlowVoronoiPersons(const std::vector<FieldWalker>& walkers, const MeasurementArea& area,
                          const CorridorSides& sides) {
    std::vector<Position> sites;
    double top = 0.0;
    double bottom = 500.0;
    for (const FieldWalker& walker : walkers) {
        if (walker.at.x < sides.left || walker.at.x > sides.right) continue;
        const bool again = std::any_of(sites.begin(), sites.end(), [&](Position site) {
            return site.x == walker.at.x && site.y == walker.at.y;
        });
        if (!again) sites.push_back(walker.at);
        top = std::min(top, walker.at.y - 1);
        bottom = std::max(bottom, walker.at.y + 1);
    }
    double persons = 0.0;
    for (const Position& self : sites) {
        Corners cell = {
            {sides.left, top}, {sides.right, top}, {sides.right, bottom}, {sides.left, bottom}};
        for (const Position& other : sites) {
            if (other.x == self.x && other.y == self.y) continue;
            cell = CutCorners(
                cell, other.x - self.x, other.y - self.y,
                (other.x * other.x + other.y * other.y - self.x * self.x - self.y * self.y) / 2);
        }
        Corners part = CutCorners(cell, -1, 0, -area.left);
        part = CutCorners(part, 1, 0, area.right);
        part = CutCorners(part, 0, -1, -area.top);
        part = CutCorners(part, 0, 1, area.bottom);
        const double whole = CornersArea(cell);
        if (whole > 0) persons += CornersArea(part) / whole;
    }
    return persons;
}

// Crowds that make the cells that reach the area hard to find: many walkers or few, the area
// empty or full, walkers bunched at its ends or far from it, walkers at one place, an area
// narrower than the walls or at the corridor's end.
struct CrowdCase {
    const char* name;
    int walkers;
    double fromY;  // the walkers stand at random between these Y
    double toY;
    MeasurementArea area;
    int twins;  // walkers placed again where others stand
};

class VoronoiOnCrowds : public ::testing::TestWithParam<CrowdCase> {};

TEST_P(VoronoiOnCrowds, IsTheSlowWaysDensity) {
    const CrowdCase& c = GetParam();
    constexpr CorridorSides kWalls{90.0, 310.0};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> across(kWalls.left - 5, kWalls.right + 5);
        std::uniform_real_distribution<double> along(c.fromY, c.toY);
        std::vector<FieldWalker> walkers;
        for (int i = 0; i < c.walkers; ++i) walkers.push_back(At(across(random), along(random)));
        for (int i = 0; i < c.twins && i < c.walkers; ++i) walkers.push_back(walkers[i]);
        const double squareMetres = c.area.Width() * c.area.Length() / 100.0;
        const double expected = SlowVoronoiPersons(walkers, c.area, kWalls) / squareMetres;
        const std::optional<double> density = VoronoiDensity(walkers, c.area, kWalls, kScale);
        ASSERT_TRUE(density.has_value()) << "seed " << seed;
        EXPECT_NEAR(*density, expected, 1e-9 * std::max(1.0, expected)) << "seed " << seed;
    }
}

constexpr MeasurementArea kMiddle{90.0, 310.0, 200.0, 300.0};

INSTANTIATE_TEST_SUITE_P(
    Cases, VoronoiOnCrowds,
    ::testing::Values(
        CrowdCase{"dense", 400, -20.0, 520.0, kMiddle, 0},
        CrowdCase{"dense_at_the_ends", 300, 180.0, 320.0, kMiddle, 0},
        CrowdCase{"sparse", 12, 0.0, 500.0, kMiddle, 0},
        CrowdCase{"area_empty", 60, 350.0, 500.0, kMiddle, 0},
        CrowdCase{"one_far_walker", 1, 480.0, 490.0, kMiddle, 0},
        CrowdCase{"before_and_after_only", 80, 0.0, 500.0, {90.0, 310.0, 240.0, 241.0}, 0},
        CrowdCase{"walkers_at_one_place", 150, 150.0, 350.0, kMiddle, 40},
        CrowdCase{"narrower_than_the_walls", 200, 0.0, 500.0, {150.0, 230.0, 220.0, 280.0}, 0},
        CrowdCase{"at_the_corridors_end", 200, -10.0, 510.0, {90.0, 310.0, 0.0, 40.0}, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(MeanSpeed, AveragesTheStepsOfTheWalkersInTheArea) {
    const std::vector<FieldWalker> walkers = {
        Stepped(10, 220, 10, 223),             // 3 pixels
        Stepped(50, 254, 50 + 2.4, 250.8, 2),  // 4 pixels (3.2 along, 2.4 across)
        Stepped(50, 100, 50, 110),             // outside the area
        At(70, 260),                           // entered: no step
    };
    // 3.5 pixels = 0.35 m in 0.5 s.
    EXPECT_NEAR(*MeanSpeed(walkers, kArea, kScale), 0.7, 1e-12);
    EXPECT_FALSE(MeanSpeed(std::vector<FieldWalker>{At(70, 260)}, kArea, kScale).has_value());
}

TEST(SpecificFlow, CountsEachCrowdsCrossingsOfTheMiddleLinePerMetreAndSecond) {
    const std::vector<FieldWalker> walkers = {
        Stepped(10, 248, 10, 252),     // crowd 1 crosses Y 250 downwards
        Stepped(20, 245, 20, 250),     // reaching the line counts
        Stepped(30, 240, 30, 245),     // short of it
        Stepped(40, 252, 40, 248),     // crowd 1 walking up: not its way
        Stepped(60, 252, 60, 247, 2),  // crowd 2 crosses upwards
        Stepped(120, 248, 120, 252),   // beyond the walls
        At(70, 250),                   // no step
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
        LaneCase{
            "clean",
            {At(10, 200), At(10, 210), At(10, 220), At(50, 200, 2), At(50, 210, 2), At(50, 220, 2)},
            1.0,
            2},
        // The crowds alternate along each lane: the middle walkers' neighbours are both of the
        // other crowd (phi 1), the ends' one of each (phi 0): Phi = 1/3, (1/3 - 0.4) / 0.6.
        LaneCase{
            "alternating",
            {At(10, 200), At(10, 210, 2), At(10, 220), At(50, 200, 2), At(50, 210), At(50, 220, 2)},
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
