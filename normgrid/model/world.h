#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/one_based.h"
#include "core/random_source.h"
#include "neighbourhood.h"
#include "run_view.h"

namespace normgrid {

/// Rows and columns of the original wrap-around grid.
inline constexpr int kSide = 50;
/// Agents on the original grid, numbered 1..kAgents.
inline constexpr int kAgents = kSide * kSide;
/// Worlds of other sizes: a side of 3..2000 cells.
inline constexpr int kSmallestSide = 3;
inline constexpr int kLargestSide = 2000;
/// The most neighbours an agent can have (the eight surrounding cells).
inline constexpr int kMostNeighbours = 8;

/// Strategy positions every agent holds; only positions 1..dimSize take part in the rules.
inline constexpr int kStrategyPositions = 10;
/// Rows of a PunishmentTable, one per distance 0..kFarthestTableDistance.
inline constexpr int kFarthestTableDistance = 2;

/// Strategy positions 1..10, each 0 or 1.
using StrategyBits = common::OneBasedArray<std::uint8_t, kStrategyPositions>;
/// One row per distance 0, 1, 2 (indexed by the distance itself), two bytes each, 0 or 1.
using PunishmentRows = std::array<std::array<std::uint8_t, 2>, kFarthestTableDistance + 1>;

/// The rows every agent's PunishmentTable starts with: levels 0, 1, 2 for distances 0, 1, 2.
inline constexpr PunishmentRows kInitialPunishmentTable{{{0, 0}, {0, 1}, {1, 0}}};

/// All ten strategy positions as one number, position 1 the most significant bit (bit 9):
/// the StrategyCode of all ten positions. The code of positions 1..dimSize is its top DimSize
/// bits, PackedStrategy >> (10 - DimSize).
using PackedStrategy = std::uint16_t;

/// Agents' values of one kind by (Row, Column), both 1..side, stored row by row and wrapping
/// around at the edges.
template <typename T>
using AgentGrid = common::SizedWrapGrid<T>;

/// The world of the adjustment simulation: the grid of agents, the strategy length and the
/// reference strategies that the map's colours use. The program creates one and keeps it; every
/// DefaultValues overwrites all of it. The window reads it to draw the map.
///
/// What a turn reads and books lies in dense grids of its own (the packed strategies, 5 KB, and
/// the Scores, 10 KB) rather than in one record per agent, so that a turn touches a few cache
/// lines that stay in the processor's nearest cache. A strategy is kept only packed: its
/// positions are unpacked where they are shown (PositionsOf), so that a kept variation writes
/// two bytes, which matters on large worlds, where each write goes to a random place in memory.
struct World {
    /// Every agent's strategy packed, by (Row, Column): what the rules read and the map draws.
    /// Every grid has the same side (50 until DefaultValues gives the world the chosen one).
    AgentGrid<PackedStrategy> packedStrategies{kSide};
    /// Every agent's PunishmentTable.
    AgentGrid<PunishmentRows> punishmentTables{kSide};
    /// Sum of the payoffs booked for each agent in the current round.
    AgentGrid<std::int32_t> scores{kSide};
    /// Whom an agent plays against and compares with.
    Neighbourhood neighbourhood = Neighbourhood::Four;
    /// Set only when every PunishmentTable is the initial one, as a run always leaves them: a
    /// turn then takes the level of a distance as the distance instead of reading the tables.
    /// DefaultValues and RecheckTables set it; whoever writes a table directly calls
    /// RecheckTables after.
    bool initialTables = true;
    /// Strategy positions 1..dimSize take part in the rules: 10, 4 or 2 (0 before the first
    /// DefaultValues).
    std::uint8_t dimSize = 0;
    /// With DimSize 10, a cell matching no prototype in more than this many positions is drawn
    /// white.
    std::uint8_t prototypeMatchMin = 0;
    /// The reference strategies P1..P4 (positions 1..dimSize set by DefaultValues).
    common::OneBasedArray<StrategyBits, 4> prototypes;

    int Side() const { return packedStrategies.Side(); }
    int Agents() const { return packedStrategies.Cells(); }
    int Neighbours() const { return neighbourhood == Neighbourhood::Four ? 4 : 8; }
    World() { punishmentTables.Fill(kInitialPunishmentTable); }

    /// Makes every grid side x side (strategies and scores cleared, tables the initial one).
    void Resize(int side) {
        packedStrategies.Resize(side);
        punishmentTables.Resize(side);
        punishmentTables.Fill(kInitialPunishmentTable);
        scores.Resize(side);
    }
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
/// StrategyCode of the agent at (row, column) with the world's DimSize (from its packed
/// strategy).
inline int StrategyCode(const World& world, int row, int column) {
    return world.packedStrategies.at(row, column) >> (kStrategyPositions - world.dimSize);
}

/// The strategy packed: StrategyCode of all ten positions.
inline PackedStrategy Pack(const StrategyBits& strategy) {
    return static_cast<PackedStrategy>(StrategyCode(strategy, kStrategyPositions));
}

/// Bytes of positions 1..8 (position 1 the lowest byte) for each value of their eight bits
/// (position 1 the most significant).
inline constexpr auto kBytesOfEightPositions = [] {
    std::array<std::uint64_t, 256> bytes{};
    for (std::size_t bits = 0; bits < bytes.size(); ++bits)
        for (std::size_t position = 1; position <= 8; ++position)
            bytes[bits] |= std::uint64_t{bits >> (8 - position) & 1} << 8 * (position - 1);
    return bytes;
}();

/// Writes the positions of the packed strategy `packed` (0..1023), without a branch on the
/// bits.
inline void WritePositions(StrategyBits& strategy, PackedStrategy packed) {
    static_assert(std::endian::native == std::endian::little, "position 1 is the lowest byte");
    const std::uint64_t first8 = kBytesOfEightPositions[packed >> 2 & 0xff];
    std::uint8_t* positions = strategy.Span().data();
    std::memcpy(positions, &first8, sizeof first8);
    positions[8] = static_cast<std::uint8_t>(packed >> 1 & 1);
    positions[9] = static_cast<std::uint8_t>(packed & 1);
}

/// Writes the packed strategy `packed` (0..1023) to the agent at `offset` in the grids
/// (AgentGrid::Offset).
inline void SetStrategy(World& world, std::size_t offset, PackedStrategy packed) {
    world.packedStrategies.Span()[offset] = packed;
}

/// The strategy positions 1..10 of the agent at (row, column), each 0 or 1.
inline StrategyBits PositionsOf(const World& world, int row, int column) {
    StrategyBits strategy;
    WritePositions(strategy, world.packedStrategies.at(row, column));
    return strategy;
}

/// Gives the agent at (row, column) the strategy `strategy`, a position counting as 1 when it
/// is nonzero.
inline void SetPositions(World& world, int row, int column, const StrategyBits& strategy) {
    world.packedStrategies.at(row, column) = Pack(strategy);
}

/// The flips of DrawFlips, for `dimSize` positions (a constant where the compiler unrolls).
template <typename DimSize>
PackedStrategy DrawFlipsOver(DimSize dimSize, double chance, common::RandomSource& random) {
    unsigned flips = 0;
    for (int position = 1; position <= dimSize; ++position)
        flips = flips << 1 | (random.Uniform() < chance ? 1u : 0u);
    return static_cast<PackedStrategy>(flips << (kStrategyPositions - dimSize));
}

/// A variation as a mask of flips over a packed strategy: one draw per position 1..dimSize in
/// order, and a position flips when its draw is below `chance`. Branch-free, as whether a draw
/// flips is a coin the processor cannot predict, and unrolled for each DimSize the window
/// offers.
inline PackedStrategy DrawFlips(int dimSize, double chance, common::RandomSource& random) {
    switch (dimSize) {
        case 10:
            return DrawFlipsOver(std::integral_constant<int, 10>{}, chance, random);
        case 4:
            return DrawFlipsOver(std::integral_constant<int, 4>{}, chance, random);
        case 2:
            return DrawFlipsOver(std::integral_constant<int, 2>{}, chance, random);
        default:
            return DrawFlipsOver(dimSize, chance, random);
    }
}

/// Brings initialTables in step with the tables after they were written directly.
void RecheckTables(World& world);

/// The cell of agent `agentNumber` (1..side x side): row = 1 + (n - 1) mod side,
/// column = 1 + (n - 1) div side.
struct CellPosition {
    int row;
    int column;
};
inline CellPosition CellOfAgent(int agentNumber, int side = kSide) {
    return {1 + (agentNumber - 1) % side, 1 + (agentNumber - 1) / side};
}

/// Initialises the whole world from the view's "Initial Dist", "DimSize", size and
/// neighbourhood choices: gives the grids the chosen side, reseeds
/// the random source, draws all ten positions of every strategy (Row outer, Column inner, 25,000
/// draws; a bit is 1 when its draw is at least the "Initial Dist" threshold), resets every
/// PunishmentTable and Score, then sets dimSize, prototypeMatchMin (dimSize 10 only) and the
/// prototypes. Callable on its own whenever no round is in progress.
void DefaultValues(World& world, common::RandomSource& random, const RunView& view);

}  // namespace normgrid
