#include "placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "fake_view.h"

namespace walkflow {
namespace {

using testing::FakeView;

struct CrowdCase {
    int size;
    std::uint64_t seed;
};

class PlacedCrowds : public ::testing::TestWithParam<CrowdCase> {};

// Drawn crowds (200), crowds whose draws jam and that fall back on the lattice (400, 500) and
// the largest crowd (every lattice place taken): each walker is shown once, in number order,
// and lies in its start area, at least kStartSpacing from the others of its crowd.
TEST_P(PlacedCrowds, KeepSpacingWithinTheirStartAreas) {
    const int size = GetParam().size;
    World world;
    world.crowdSize = size;
    FakeView view(world);
    common::RandomSource random(GetParam().seed);
    GetInitialPositions(world, random, view);

    const auto shown = view.Only(FakeView::Kind::Placement);
    ASSERT_EQ(shown.size(), 2u * static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown[i].number, static_cast<int>(i) % size + 1);
    constexpr double kTop[] = {-100, 450};
    for (int crowd = 1; crowd <= 2; ++crowd) {
        for (int walker = 1; walker <= size; ++walker) {
            const Position p = world.walkerTable[crowd][walker];
            EXPECT_GE(p.x, 100);
            EXPECT_LT(p.x, 300);
            EXPECT_GE(p.y, kTop[crowd - 1]);
            EXPECT_LT(p.y, kTop[crowd - 1] + 145);
            for (int other = 1; other < walker; ++other) {
                const Position q = world.walkerTable[crowd][other];
                ASSERT_GE(std::hypot(p.x - q.x, p.y - q.y), 8.0)
                    << crowd << ": " << walker << " and " << other;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlacedCrowds,
                         ::testing::Values(CrowdCase{200, 5}, CrowdCase{400, 6}, CrowdCase{500, 7},
                                           CrowdCase{kMaxCrowdSize, 8}),
                         [](const auto& testInfo) { return std::to_string(testInfo.param.size); });

// Up to 200 a crowd is drawn as it always was: every walker off the lattice's places.
TEST(GetInitialPositions, CrowdsThatFitByDrawingAreNotMovedToTheLattice) {
    World world;
    world.crowdSize = 200;
    FakeView view(world);
    common::RandomSource random(3);
    GetInitialPositions(world, random, view);
    int onLattice = 0;
    for (int walker = 1; walker <= 200; ++walker) {
        const Position p = world.walkerTable[1][walker];
        onLattice += std::fmod(p.y + 100 - 2.5, 7.0) == 0.0 ? 1 : 0;
    }
    EXPECT_EQ(onLattice, 0);
}

TEST(GetInitialPositions, ShowsEachNumberOnceAndDrawsR1ThenR2) {
    World world;
    world.crowdSize = 50;
    FakeView view(world);
    common::RandomSource random(9);
    common::RandomSource expected = random;
    GetInitialPositions(world, random, view);

    const auto shown = view.Only(FakeView::Kind::Placement);
    ASSERT_EQ(shown.size(), 100u);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].number, static_cast<int>(i % 50) + 1);

    // The first walker is never compared, so it takes the first two draws.
    const double r1 = expected.Uniform();
    const double r2 = expected.Uniform();
    EXPECT_EQ(world.walkerTable[1][1].x, 100 + 200 * r1);
    EXPECT_EQ(world.walkerTable[1][1].y, 145 * r2 + 0 - 100);
}

TEST(GetInitialPositions, SmallerRunLeavesTheWalkersAboveItsSizeAlone) {
    World world;
    for (int crowd = 1; crowd <= 2; ++crowd)
        for (int walker = 1; walker <= 200; ++walker)
            world.walkerTable[crowd][walker] = {-1.0 * walker, -2.0 * crowd};
    world.crowdSize = 50;
    FakeView view(world);
    common::RandomSource random(2);
    GetInitialPositions(world, random, view);
    for (int crowd = 1; crowd <= 2; ++crowd) {
        EXPECT_GE(world.walkerTable[crowd][50].x, 100);
        for (int walker = 51; walker <= 200; ++walker) {
            EXPECT_EQ(world.walkerTable[crowd][walker].x, -1.0 * walker);
            EXPECT_EQ(world.walkerTable[crowd][walker].y, -2.0 * crowd);
        }
    }
}

}  // namespace
}  // namespace walkflow
