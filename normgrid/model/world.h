#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "one_based.h"
#include "random_source.h"
#include "run_view.h"

namespace normgrid {

/// Rows and columns of the wrap-around grid.
inline constexpr int kSide = 50;
/// Agents on the grid, numbered 1..kAgents.
inline constexpr int kAgents = kSide * kSide;
/// Strategy positions every agent holds; only positions 1..DimSize take part in the rules.
inline constexpr int kStrategyPositions = 10;
/// Rows of a PunishmentTable, one per distance 0..kFarthestTableDistance.
inline constexpr int kFarthestTableDistance = 2;

/// Strategy positions 1..10, each 0 or 1.
using StrategyBits = common::OneBasedArray<std::uint8_t, kStrategyPositions>;
/// One row per distance 0, 1, 2 (indexed by the distance itself), two bytes each, 0 or 1.
using PunishmentRows = std::array<std::array<std::uint8_t, 2>, kFarthestTableDistance + 1>;

/// The rows every agent's PunishmentTable starts with: levels 0, 1, 2 for distances 0, 1, 2.
inline constexpr PunishmentRows kInitialPunishmentTable{{{0, 0}, {0, 1}, {1, 0}}};

/// One agent of the grid.
struct AgentCell {
    /// Only ever 0 or 1 in each position: an agent's turn reads the positions as bits.
    StrategyBits Strategy;
    PunishmentRows PunishmentTable = kInitialPunishmentTable;
    /// Sum of the payoffs booked for this agent in the current round.
    std::int32_t Score = 0;
};

/// The world of the adjustment simulation: the grid of agents, the strategy length and the
/// reference strategies that the map's colours use. The program creates one and keeps it; every
/// DefaultValues overwrites all of it. The window reads it to draw the map.
struct World {
    /// Agents by (Row, Column), both 1..50, wrapping around at the edges.
    common::WrapGrid<AgentCell, kSide> StrategyGrid;
    /// Strategy positions 1..DimSize take part in the rules: 10, 4 or 2 (0 before the first
    /// DefaultValues).
    std::uint8_t DimSize = 0;
    /// With DimSize 10, a cell matching no prototype in more than this many positions is drawn
    /// white.
    std::uint8_t PrototypeMatchMin = 0;
    /// The reference strategies P1..P4 (positions 1..DimSize set by DefaultValues).
    common::OneBasedArray<StrategyBits, 4> Prototypes;
};

/// PunishmentLevel 0..3 of the row for `distance`: 2 x (first byte is 1) + (second byte is 1).
/// The table has rows for the distances 0..2 only; a farther distance (DimSize 4 and 10) reads
/// the row of the farthest distance the table has, distance 2.
constexpr int PunishmentLevel(const PunishmentRows& table, int distance) {
    const auto& row = table[static_cast<std::size_t>(std::min(distance, kFarthestTableDistance))];
    return 2 * (row[0] == 1 ? 1 : 0) + (row[1] == 1 ? 1 : 0);
}

/// Positions 1..dimSize read as a binary number, position 1 the most significant bit; a
/// position counts as 1 when it is nonzero. 0..2^dimSize - 1.
int StrategyCode(const StrategyBits& strategy, int dimSize);
/// StrategyCode of the agent at (row, column) with the world's DimSize.
int StrategyCode(const World& world, int row, int column);

/// Flips one strategy position: 0 becomes 1, 1 becomes 0.
inline void FlipPosition(StrategyBits& strategy, int position) {
    strategy[position] ^= 1;
}

/// The cell of agent `agentNumber` (1..2500): Row = 1 + (n - 1) mod 50,
/// Column = 1 + (n - 1) div 50.
struct CellPosition {
    int Row;
    int Column;
};
CellPosition CellOfAgent(int agentNumber);

/// Initialises the whole world from the view's "Initial Dist" and "DimSize" choices: reseeds
/// the random source, draws all ten positions of every strategy (Row outer, Column inner, 25,000
/// draws; a bit is 1 when its draw is at least the "Initial Dist" threshold), resets every
/// PunishmentTable and Score, then sets DimSize, PrototypeMatchMin (DimSize 10 only) and the
/// Prototypes. Callable on its own whenever no round is in progress.
void DefaultValues(World& world, common::RandomSource& random, const RunView& view);

}  // namespace normgrid
