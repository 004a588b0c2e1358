#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "world.h"

namespace sortgrid::testing {

/// Checks the invariants of a complete world: every resident lives in the cell its record
/// names, every occupied cell holds a resident that names it, all cells but the residents' are
/// vacant; and the world's counted neighbours, its list of vacant cells and its sets of
/// candidate cells for each group agree with the grid.
inline ::testing::AssertionResult IsWhole(const World& world) {
    const auto& grid = world.Grid();
    const auto& residents = world.Residents();
    const int side = world.Side();
    for (int n = 1; n <= world.ResidentCount(); ++n) {
        const Resident& r = residents[n];
        if (r.row < 1 || r.row > side || r.column < 1 || r.column > side ||
            grid.at(r.row, r.column) != n)
            return ::testing::AssertionFailure() << "resident " << n << " is not in its cell";
        if (r.group < 1 || r.group > world.Groups())
            return ::testing::AssertionFailure() << "resident " << n << " has group " << +r.group;
        if (r.lifetime > 30)
            return ::testing::AssertionFailure()
                   << "resident " << n << " has lifetime " << +r.lifetime;
    }
    int vacant = 0;
    std::vector<TargetCell> vacantCells;
    for (int row = 1; row <= side; ++row) {
        for (int column = 1; column <= side; ++column) {
            const int n = grid.at(row, column);
            if (n == 0) {
                ++vacant;
                vacantCells.push_back(
                    {static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(column)});
            } else if (n < 1 || n > world.ResidentCount() || residents[n].row != row ||
                       residents[n].column != column) {
                return ::testing::AssertionFailure()
                       << "cell " << row << "," << column << " holds " << n;
            }
            for (int group = 1; group <= world.Groups(); ++group) {
                int like = 0;
                for (int k = 1; k <= world.Neighbours(); ++k) {
                    const TargetCell cell = world.Neighbour(row, column, k);
                    const int m = grid.at(cell.row, cell.column);
                    like += m != 0 && residents[m].group == group;
                }
                if (world.LikeNeighbours(row, column, group) != like)
                    return ::testing::AssertionFailure()
                           << "like neighbours of " << row << "," << column << " miscounted";
            }
        }
    }
    if (vacant != side * side - world.ResidentCount() || vacant != world.VacantCount())
        return ::testing::AssertionFailure() << vacant << " vacant cells";
    std::vector<TargetCell> listed;
    world.ForEachVacantCell([&](int row, int column) {
        listed.push_back({static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(column)});
    });
    if (listed != vacantCells)
        return ::testing::AssertionFailure() << "the list of vacant cells disagrees with the grid";
    // The vacant cells where a resident of each group would be content, counted and picked.
    for (int group = 1; group <= world.Groups(); ++group) {
        std::vector<TargetCell> content;
        for (const TargetCell& cell : vacantCells) {
            const int like = world.LikeNeighbours(cell.row, cell.column, group);
            const int occupied = world.OccupiedNeighbours(cell.row, cell.column);
            if (world.Rule().Admits(
                    group, LikeShare(world.Rule().shareOf, world.Neighbours(), like, occupied),
                    world.Rule().minimum))
                content.push_back(cell);
        }
        if (world.CountCandidates(group) != static_cast<int>(content.size()))
            return ::testing::AssertionFailure()
                   << "candidate cells of group " << group << " miscounted";
        for (std::size_t k = 1; k <= content.size(); ++k)
            if (world.KthCandidate(group, static_cast<int>(k)) != content[k - 1])
                return ::testing::AssertionFailure()
                       << "candidate cell " << k << " of group " << group << " misplaced";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace sortgrid::testing
