#pragma once

#include <cstdint>

#include "core/one_based.h"
#include "core/random_source.h"
#include "run_state.h"
#include "run_view.h"
#include "world.h"

namespace normgrid {

/// The cell that WatchedAgent's turn writes a log line for.
inline constexpr CellPosition kWatchedAgent{2, 2};

/// The neighbours of a cell in their fixed order: 1 (r, c - 1), 2 (r, c + 1), 3 (r - 1, c),
/// 4 (r + 1, c), and in the eight-cell neighbourhood also 5 (r - 1, c - 1), 6 (r - 1, c + 1),
/// 7 (r + 1, c - 1), 8 (r + 1, c + 1), wrapping around the edges. The first world.Neighbours()
/// entries are the agent's.
std::array<CellPosition, kMostNeighbours> Neighbours(const World& world, int row, int column);

/// An agent's current strategy compared with its neighbours' (four, or eight: every sum below
/// then runs over the eight). The values would fit in 8 bits (Agreement at most 80); they are
/// held as plain integers, which the processor moves and returns without packing bytes.
struct NeighbourComparison {
    /// Matching positions summed over the neighbours.
    std::int32_t agreement = 0;
    /// The agent's own PunishmentLevels for its distances to the neighbours: what punishing
    /// them costs it.
    std::int32_t cost = 0;
    /// 3 x each neighbour's PunishmentLevel for the same distance, read from the neighbour's
    /// table, summed: the punishment the agent receives.
    std::int32_t pun = 0;
    /// Each neighbour's PunishmentLevel, in neighbour order (entries beyond the neighbours 0).
    common::OneBasedArray<std::int32_t, kMostNeighbours> neighbourLevel;
};

/// Compares the strategy of the agent at (row, column) with its neighbours' over
/// positions 1..dimSize. Reads the grid only.
NeighbourComparison CompareWithNeighbours(const World& world, int row, int column);

/// 3 x Agreement - Cost - Pun with punishment on, 3 x Agreement without.
std::int32_t Payoff(const NeighbourComparison& comparison, bool punishmentOn);

/// One agent's turn: compare, try a random variation (one draw per position 1..dimSize, a
/// position flips when its draw is below pmutation), keep it only when the payoff rises
/// strictly (counting it in changedCount), otherwise restore; book the payoff of the kept
/// strategy in the Scores; and for WatchedAgent append its "Agree:" line to the log.
void AdjustAgent(World& world, RunState& run, common::RandomSource& random, RunView& view, int row,
                 int column);

}  // namespace normgrid
