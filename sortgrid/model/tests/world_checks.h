#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "world.h"

namespace sortgrid::testing {

/// Checks the invariants of a complete world: every resident lives in the cell its record
/// names, every occupied cell holds a resident that names it, exactly 500 cells are vacant;
/// and the world's counted like neighbours, its list of vacant cells and its sets of vacant
/// cells by like neighbours agree with the grid.
inline ::testing::AssertionResult IsWhole(const World& world) {
    const auto& grid = world.Grid();
    const auto& residents = world.Residents();
    for (int n = 1; n <= kResidents; ++n) {
        const Resident& r = residents[n];
        if (r.row < 1 || r.row > kSide || r.column < 1 || r.column > kSide ||
            grid.at(r.row, r.column) != n)
            return ::testing::AssertionFailure() << "resident " << n << " is not in its cell";
        if (r.group < 1 || r.group > kGroups)
            return ::testing::AssertionFailure() << "resident " << n << " has group " << +r.group;
        if (r.lifetime > 30)
            return ::testing::AssertionFailure()
                   << "resident " << n << " has lifetime " << +r.lifetime;
    }
    int vacant = 0;
    std::vector<TargetCell> vacantCells;
    for (int row = 1; row <= kSide; ++row) {
        for (int column = 1; column <= kSide; ++column) {
            const int n = grid.at(row, column);
            if (n == 0) {
                ++vacant;
                vacantCells.push_back(
                    {static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)});
            } else if (n < 1 || n > kResidents || residents[n].row != row ||
                       residents[n].column != column) {
                return ::testing::AssertionFailure()
                       << "cell " << row << "," << column << " holds " << n;
            }
            for (int group = 1; group <= kGroups; ++group) {
                int like = 0;
                for (int k = 1; k <= kNeighbours; ++k) {
                    const TargetCell cell = Neighbour(row, column, k);
                    const int m = grid.at(cell.row, cell.column);
                    like += m != 0 && residents[m].group == group;
                }
                if (world.LikeNeighbours(row, column, group) != like)
                    return ::testing::AssertionFailure()
                           << "like neighbours of " << row << "," << column << " miscounted";
            }
        }
    }
    if (vacant != kVacantCells) return ::testing::AssertionFailure() << vacant << " vacant cells";
    std::vector<TargetCell> listed;
    world.ForEachVacantCell([&](int row, int column) {
        listed.push_back({static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)});
    });
    if (listed != vacantCells)
        return ::testing::AssertionFailure() << "the list of vacant cells disagrees with the grid";
    // The vacant cells that reach each count of like neighbours, counted and picked.
    for (int group = 1; group <= kGroups; ++group) {
        for (int needed = 0; needed <= kNeighbours; ++needed) {
            std::vector<TargetCell> reaching;
            for (const TargetCell& cell : vacantCells)
                if (world.LikeNeighbours(cell.row, cell.column, group) >= needed)
                    reaching.push_back(cell);
            if (world.CountVacant(group, needed) != static_cast<int>(reaching.size()))
                return ::testing::AssertionFailure()
                       << "vacant cells with " << needed << " like neighbours of group " << group
                       << " miscounted";
            for (std::size_t k = 1; k <= reaching.size(); ++k)
                if (world.KthVacant(group, needed, static_cast<int>(k)) != reaching[k - 1])
                    return ::testing::AssertionFailure()
                           << "vacant cell " << k << " with " << needed
                           << " like neighbours of group " << group << " misplaced";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace sortgrid::testing
