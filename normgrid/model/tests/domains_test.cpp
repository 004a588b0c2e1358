#include "domains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "adjustment.h"
#include "fake_run_view.h"
#include "run.h"

namespace normgrid {
namespace {

/// A world of side rows.size() and DimSize 2 whose agent at (row, column) holds the strategy
/// code rows[row - 1][column - 1] ('0'..'3': positions 1 and 2); the positions beyond take no
/// part and hold 1s, which must not split a domain.
std::unique_ptr<World> PaintedWorld(const std::vector<std::string>& rows,
                                    Neighbourhood neighbourhood) {
    auto world = std::make_unique<World>();
    const int side = static_cast<int>(rows.size());
    world->packedStrategies.Resize(side);
    world->dimSize = 2;
    world->neighbourhood = neighbourhood;
    for (int row = 1; row <= side; ++row) {
        for (int column = 1; column <= side; ++column) {
            const int code =
                rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] - '0';
            StrategyBits strategy;
            for (int position = 1; position <= kStrategyPositions; ++position)
                strategy[position] = static_cast<std::uint8_t>(
                    position > 2 ? (row + column) % 2 : code >> (2 - position) & 1);
            SetPositions(*world, row, column, strategy);
        }
    }
    return world;
}

TEST(Domains, AreTheConnectedCellsOfOneStrategyWorkedOutByHand) {
    struct Case {
        std::vector<std::string> rows;
        Neighbourhood neighbourhood;
        int count;
        double weightedMeanSize, largestShare;
    };
    const Case cases[] = {
        // One convention everywhere: one domain of 16.
        {{"2222", "2222", "2222", "2222"}, Neighbourhood::Four, 1, 16.0, 1.0},
        // Two stripes of two columns: 8 and 8 (the stripes touch across the edge, but hold
        // other strategies there).
        {{"0011", "0011", "0011", "0011"}, Neighbourhood::Four, 2, 8.0, 0.5},
        // A block of 3s in the corner (4 cells: (1,1), (1,4), (4,1), (4,4) across both edges
        // join over the side cells), the rest 0s (12 cells, one domain).
        {{"3003", "0000", "0000", "3003"}, Neighbourhood::Four, 2, (16.0 + 144.0) / 16, 0.75},
        // A checkerboard of 1 and 2: sixteen lone cells over the side cells, two domains of
        // eight with the corners.
        {{"1212", "2121", "1212", "2121"}, Neighbourhood::Four, 16, 1.0, 1.0 / 16},
        {{"1212", "2121", "1212", "2121"}, Neighbourhood::Eight, 2, 8.0, 0.5},
    };
    DomainCounter counter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows[0] + "/" + c.rows[1] + "/" + c.rows[2] + "/" + c.rows[3]);
        const auto world = PaintedWorld(c.rows, c.neighbourhood);
        const Domains domains = counter.Count(*world);
        EXPECT_EQ(domains.count, c.count);
        EXPECT_DOUBLE_EQ(domains.weightedMeanSize, c.weightedMeanSize);
        EXPECT_DOUBLE_EQ(domains.largestShare, c.largestShare);
    }
}

/// The domains of `world` by a flood fill from each cell not yet reached: the sizes.
std::vector<int> FloodFilledSizes(const World& world) {
    const int side = world.Side();
    std::vector<char> reached(static_cast<std::size_t>(side * side), 0);
    std::vector<int> sizes;
    for (int row = 1; row <= side; ++row) {
        for (int column = 1; column <= side; ++column) {
            if (reached[world.packedStrategies.Offset(row, column)]) continue;
            const int code = StrategyCode(world, row, column);
            int size = 0;
            std::vector<CellPosition> todo{{row, column}};
            reached[world.packedStrategies.Offset(row, column)] = 1;
            while (!todo.empty()) {
                const CellPosition at = todo.back();
                todo.pop_back();
                ++size;
                const auto around = Neighbours(world, at.row, at.column);
                for (int i = 0; i < world.Neighbours(); ++i) {
                    const CellPosition next = around[static_cast<std::size_t>(i)];
                    auto& seen = reached[world.packedStrategies.Offset(next.row, next.column)];
                    if (!seen && StrategyCode(world, next.row, next.column) == code) {
                        seen = 1;
                        todo.push_back(next);
                    }
                }
            }
            sizes.push_back(size);
        }
    }
    return sizes;
}

// A seeded run's world, after its rounds, has the domains that a flood fill finds.
TEST(Domains, OfASeededRunAreThoseAFloodFillFinds) {
    for (const auto neighbourhood : {Neighbourhood::Four, Neighbourhood::Eight}) {
        for (const int dimSize : {2, 4}) {
            auto world = std::make_unique<World>();
            testing::FakeRunView view;
            view.rounds = 30;
            view.dimSize = dimSize;
            view.size = 40;
            view.neighbourhood = neighbourhood;
            common::RandomSource random(21);
            RunSimulation(*world, random, view);
            const std::vector<int> sizes = FloodFilledSizes(*world);
            double squares = 0;
            for (const int size : sizes) squares += static_cast<double>(size) * size;
            DomainCounter counter;
            const Domains domains = counter.Count(*world);
            EXPECT_EQ(domains.count, static_cast<int>(sizes.size()));
            EXPECT_DOUBLE_EQ(domains.weightedMeanSize, squares / world->Agents());
            EXPECT_DOUBLE_EQ(domains.largestShare,
                             static_cast<double>(*std::max_element(sizes.begin(), sizes.end())) /
                                 world->Agents());
            EXPECT_GT(domains.count, 1);
        }
    }
}

// The round in which the grid froze: the first of the rounds without a kept variation that lead
// up to this one; a round that keeps one thaws it.
TEST(FrozenRound, IsTheFirstOfTheRoundsWithoutAKeptVariationUpToNow) {
    auto world = std::make_unique<World>();
    testing::FakeRunView view;
    RunState run;
    run.roundsToRun = 10;
    world->dimSize = 2;
    for (const auto& [round, kept, frozen] : std::vector<std::tuple<int, int, int>>{
             {1, 5, 0}, {2, 0, 2}, {3, 0, 2}, {4, 4, 0}, {5, 0, 5}, {6, 0, 5}}) {
        run.roundCounter = round;
        run.changedCount = kept;
        ReportRound(run, *world, view);
        EXPECT_EQ(run.frozenRound, frozen) << "round " << round;
    }
}

}  // namespace
}  // namespace normgrid
