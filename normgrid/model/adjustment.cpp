#include "adjustment.h"

#include <algorithm>
#include <cassert>

#include "log_line.h"

namespace normgrid {
namespace {

// A turn works on the packed strategies (position 1 the highest of ten bits). The distance of
// two strategies is the number of set bits of their XOR over the positions 1..DimSize, and the
// trial variation is an XOR with a mask of flips.

/// The bits of the positions 1..dimSize in a packed strategy.
constexpr PackedStrategy PositionsMask(int dimSize) {
    return static_cast<PackedStrategy>(((1u << dimSize) - 1) << (kStrategyPositions - dimSize));
}

/// Number of set bits of every 10-bit value: the distance of two packed strategies.
constexpr auto kSetBits = [] {
    std::array<std::uint8_t, 1 << kStrategyPositions> counts{};
    for (std::size_t value = 1; value < counts.size(); ++value)
        counts[value] = static_cast<std::uint8_t>(counts[value / 2] + value % 2);
    return counts;
}();

/// Where an agent and its four neighbours (in neighbour order) lie in the world's grids
/// (AgentGrid::Offset).
struct HoodOffsets {
    std::size_t own;
    std::array<std::size_t, 4> around;
};

HoodOffsets OffsetsOf(int row, int column) {
    using Grid = AgentGrid<PackedStrategy>;
    const auto at = Neighbours(row, column);
    return {Grid::Offset(row, column),
            {Grid::Offset(at[0].Row, at[0].Column), Grid::Offset(at[1].Row, at[1].Column),
             Grid::Offset(at[2].Row, at[2].Column), Grid::Offset(at[3].Row, at[3].Column)}};
}

/// The PunishmentLevel of a table for the distances 0, 1 and 2 or more: three look-ups made
/// once per turn instead of once per comparison.
using Levels = std::array<std::int32_t, kFarthestTableDistance + 1>;

Levels LevelsOf(const PunishmentRows& table) {
    Levels levels{};
    for (int distance = 0; distance <= kFarthestTableDistance; ++distance)
        levels[static_cast<std::size_t>(distance)] = PunishmentLevel(table, distance);
    return levels;
}

[[maybe_unused]] bool IsInitialTable(const PunishmentRows& table) {
    return table == kInitialPunishmentTable;
}

// With the initial table the level of a distance is the distance itself, up to 2.
static_assert(PunishmentLevel(kInitialPunishmentTable, 0) == 0 &&
              PunishmentLevel(kInitialPunishmentTable, 1) == 1 &&
              PunishmentLevel(kInitialPunishmentTable, 2) == 2);

/// What an agent's comparison reads of its neighbourhood, loaded once for both comparisons of
/// a turn (before and after the variation; only the agent's own strategy differs).
struct Neighbourhood {
    Neighbourhood(const World& world, const HoodOffsets& at)
        : positions(PositionsMask(world.DimSize)),
          dimSize(world.DimSize),
          strategies{world.PackedStrategies.Span()[at.around[0]],
                     world.PackedStrategies.Span()[at.around[1]],
                     world.PackedStrategies.Span()[at.around[2]],
                     world.PackedStrategies.Span()[at.around[3]]},
          initialTables(world.InitialTables) {
        const auto cells = world.StrategyGrid.Span();
        assert((!initialTables || (IsInitialTable(cells[at.own].PunishmentTable) &&
                                   IsInitialTable(cells[at.around[0]].PunishmentTable) &&
                                   IsInitialTable(cells[at.around[1]].PunishmentTable) &&
                                   IsInitialTable(cells[at.around[2]].PunishmentTable) &&
                                   IsInitialTable(cells[at.around[3]].PunishmentTable))) &&
               "a PunishmentTable was written without Repack");
        if (initialTables) return;  // every table starts as the initial one; a run keeps it
        ownLevels = LevelsOf(cells[at.own].PunishmentTable);
        for (std::size_t i = 0; i < 4; ++i)
            levels[i] = LevelsOf(cells[at.around[i]].PunishmentTable);
    }

    PackedStrategy positions;  // mask of the positions 1..DimSize
    int dimSize;
    std::array<PackedStrategy, 4> strategies;  // in neighbour order
    /// Whether all tables are the initial one; the levels below are read only when they are
    /// not.
    bool initialTables;
    Levels ownLevels{};
    std::array<Levels, 4> levels{};  // in neighbour order
};

/// The comparison of the strategy `own` with the neighbourhood; kInitialTables: the
/// neighbourhood's tables are all the initial one.
template <bool kInitialTables>
NeighbourComparison Compare(const Neighbourhood& hood, PackedStrategy own) {
    NeighbourComparison comparison;
    for (int i = 1; i <= 4; ++i) {
        const auto at = static_cast<std::size_t>(i - 1);
        const int distance = kSetBits[(own ^ hood.strategies[at]) & hood.positions];
        const int row = std::min(distance, kFarthestTableDistance);
        comparison.Agreement += hood.dimSize - distance;
        if constexpr (kInitialTables) {
            comparison.Cost += row;
            comparison.NeighbourLevel[i] = row;
        } else {
            comparison.Cost += hood.ownLevels[static_cast<std::size_t>(row)];
            comparison.NeighbourLevel[i] = hood.levels[at][static_cast<std::size_t>(row)];
        }
        comparison.Pun += 3 * comparison.NeighbourLevel[i];
    }
    return comparison;
}

NeighbourComparison Compare(const Neighbourhood& hood, PackedStrategy own) {
    return hood.initialTables ? Compare<true>(hood, own) : Compare<false>(hood, own);
}

/// Of the strategies `current` and `varied` (which may be the same), the one the turn ends
/// with and the comparison it books: `varied` only when its payoff is strictly higher.
struct Decision {
    PackedStrategy strategy;
    bool kept;
    NeighbourComparison booked;
};

template <bool kInitialTables>
Decision Decide(const Neighbourhood& hood, PackedStrategy current, PackedStrategy varied,
                bool punishmentOn) {
    // Whether a variation is kept is a coin the processor cannot predict, so this decides
    // without branching on it: both comparisons are made and the result is selected.
    const NeighbourComparison before = Compare<kInitialTables>(hood, current);
    const NeighbourComparison after = Compare<kInitialTables>(hood, varied);
    const bool kept = Payoff(after, punishmentOn) > Payoff(before, punishmentOn);
    return {kept ? varied : current, kept, kept ? after : before};
}

void Book(World& world, const HoodOffsets& at, const NeighbourComparison& booked,
          bool punishmentOn) {
    const auto scores = world.Scores.Span();
    if (!punishmentOn) {
        scores[at.own] += 3 * booked.Agreement;
        return;
    }
    scores[at.own] += 3 * booked.Agreement - booked.Pun;
    // Each neighbour pays for the punishment it dealt when the punished agent takes its turn.
    for (int i = 1; i <= 4; ++i)
        scores[at.around[static_cast<std::size_t>(i - 1)]] -= booked.NeighbourLevel[i];
}

void LogWatchedAgent(RunView& view, const NeighbourComparison& booked) {
    common::LogLine line;
    line.Append("Agree:").Append(3 * booked.Agreement);
    line.Append("  Pun:").Append(booked.Pun).Append("  cost:").Append(booked.Cost);
    view.AppendLog(line.Text());
}

}  // namespace

std::array<CellPosition, 4> Neighbours(int row, int column) {
    using Grid = decltype(World::StrategyGrid);
    return {{{row, Grid::Wrap(column - 1)},
             {row, Grid::Wrap(column + 1)},
             {Grid::Wrap(row - 1), column},
             {Grid::Wrap(row + 1), column}}};
}

NeighbourComparison CompareWithNeighbours(const World& world, int row, int column) {
    const HoodOffsets at = OffsetsOf(row, column);
    return Compare(Neighbourhood(world, at), world.PackedStrategies.Span()[at.own]);
}

std::int32_t Payoff(const NeighbourComparison& comparison, bool punishmentOn) {
    const std::int32_t agreementPayoff = 3 * comparison.Agreement;
    return punishmentOn ? agreementPayoff - comparison.Cost - comparison.Pun : agreementPayoff;
}

void AdjustAgent(World& world, RunState& run, common::RandomSource& random, RunView& view, int row,
                 int column) {
    const bool punishmentOn = view.Chosen().punishment;
    const HoodOffsets at = OffsetsOf(row, column);
    const Neighbourhood hood(world, at);
    const PackedStrategy current = world.PackedStrategies.Span()[at.own];
    assert(current == Pack(world.StrategyGrid.Span()[at.own].Strategy) &&
           "a strategy was written without SetStrategy");

    // The variation is tried on a copy and written to the strategy only when it is kept, which
    // is the same as flipping, comparing and restoring. When nothing flipped the comparison
    // after it is the one before it: equal payoffs, nothing kept.
    const PackedStrategy varied = current ^ DrawFlips(world.DimSize, run.Pmutation, random);
    const Decision decision = hood.initialTables
                                  ? Decide<true>(hood, current, varied, punishmentOn)
                                  : Decide<false>(hood, current, varied, punishmentOn);
    SetStrategy(world, at.own, decision.strategy);
    run.ChangedCount += decision.kept ? 1 : 0;

    Book(world, at, decision.booked, punishmentOn);
    if (row == kWatchedAgent.Row && column == kWatchedAgent.Column)
        LogWatchedAgent(view, decision.booked);
}

}  // namespace normgrid
