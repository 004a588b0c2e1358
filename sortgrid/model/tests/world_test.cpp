/*
 * Tests how a world is populated and how its cells adjoin. The placement tests rely on IsWhole for
 * consistency between grid and records, and add what it leaves open: the range of fresh lifetimes,
 * the exact order of random draws, and the variation between successive placements. The neighbour
 * test needs no residents, as it concerns geometry alone.
 */
#include "world.h"

#include <gtest/gtest.h>

#include <set>

#include "world_checks.h"

namespace sortgrid {
namespace {

using common::RandomSource;
using testing::IsWhole;

TEST(DefaultValues, PlacesEveryResidentInAVacantCellOfItsOwn) {
    World world;
    RandomSource random(1);
    world.DefaultValues(random);
    EXPECT_TRUE(IsWhole(world));
    for (int n = 1; n <= kResidents; ++n) {
        EXPECT_GE(world.Residents()[n].lifetime, 11) << n;
        EXPECT_LE(world.Residents()[n].lifetime, 30) << n;
    }
}

TEST(DefaultValues, DrawsRowColumnGroupLifetimeAfterReseeding) {
    World world;
    RandomSource random(9);
    random.Next();  // whatever came before, placement starts from a reseed
    world.DefaultValues(random);

    // A second source with the same seed replays the draws. One pair for row and column is enough,
    // because the first resident meets an empty grid and never has to draw again.
    RandomSource expected(9);
    expected.Reseed();
    const int row = static_cast<int>(expected.Random(50)) + 1;
    const int column = static_cast<int>(expected.Random(50)) + 1;
    const int group = static_cast<int>(expected.Random(2)) + 1;
    const int lifetime = static_cast<int>(expected.Random(20)) + 11;
    const Resident& first = world.Residents()[1];
    EXPECT_EQ(first.row, row);
    EXPECT_EQ(first.column, column);
    EXPECT_EQ(first.group, group);
    EXPECT_EQ(first.lifetime, lifetime);
    EXPECT_EQ(world.Grid().at(row, column), 1);
}

TEST(DefaultValues, EachCallReplacesThePopulationWhole) {
    World world;
    RandomSource random(4);
    std::set<int> groupOneSizes;
    ResidentGrid previous;
    // All four placements share one source, so the test also needs each reseed to lead to
    // different draws.
    for (int placement = 0; placement < 4; ++placement) {
        world.DefaultValues(random);
        ASSERT_TRUE(IsWhole(world)) << "placement " << placement;
        // On the first pass `previous` does not hold a placement yet; later both grids have the
        // same size, as std::equal requires here.
        if (placement > 0) {
            EXPECT_FALSE(std::equal(previous.begin(), previous.end(), world.Grid().begin()));
        }
        previous = world.Grid();
        int groupOne = 0;
        for (const Resident& r : world.Residents()) groupOne += r.group == 1;
        // The set keeps distinct sizes only, so two entries after four placements show that the
        // group is drawn for each resident.
        groupOneSizes.insert(groupOne);
    }
    EXPECT_GT(groupOneSizes.size(), 1u) << "the groups are not of fixed size";
}

// A cell and its expected neighbours, with neighbour k at index k - 1.
struct NeighbourCase {
    int row, column;
    std::array<TargetCell, 4> neighbours;
};

// Three corners, an edge and an inner cell. For (1, 1) the first step (0, -1) leads to column 0,
// which wraps to 50, and the last step (-1, 0) wraps row 0 to 50.
constexpr NeighbourCase kNeighbourCases[] = {
    {1, 1, {{{1, 50}, {2, 1}, {1, 2}, {50, 1}}}},
    {50, 50, {{{50, 49}, {1, 50}, {50, 1}, {49, 50}}}},
    {25, 1, {{{25, 50}, {26, 1}, {25, 2}, {24, 1}}}},
    {1, 50, {{{1, 49}, {2, 50}, {1, 1}, {50, 50}}}},
    {10, 10, {{{10, 9}, {11, 10}, {10, 11}, {9, 10}}}},
};

TEST(Neighbour, FollowsTheOrderAndWrapsAtTheEdges) {
    const World world;
    for (const auto& c : kNeighbourCases) {
        for (int k = 1; k <= kNeighbours; ++k) {
            const TargetCell cell = world.Neighbour(c.row, c.column, k);
            const TargetCell expected = c.neighbours[static_cast<std::size_t>(k - 1)];
            EXPECT_EQ(cell, expected) << "neighbour " << k << " of " << c.row << "," << c.column
                                      << " is " << +cell.row << "," << +cell.column;
        }
    }
}

}  // namespace
}  // namespace sortgrid
