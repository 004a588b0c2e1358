#include "adjustment.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "log_line.h"

namespace normgrid {
namespace {

// A turn works on strategies packed into integers, bit k - 1 holding position k (positions
// hold 0 or 1). The distance of two strategies is then the number of set bits of their XOR
// over the positions 1..DimSize, and the trial variation is an XOR with a mask of flips. The
// strategy bytes are read once per turn and written back only when a variation is kept.
static_assert(std::endian::native == std::endian::little, "Pack reads position 1 as byte 0");

using PackedStrategy = std::uint32_t;

PackedStrategy Pack(const StrategyBits& strategy) {
    const std::uint8_t* bytes = strategy.Span().data();
    std::uint64_t first8 = 0;  // position k in byte k - 1
    std::memcpy(&first8, bytes, 8);
    // Multiplying by this constant moves bit 0 of byte k - 1 to bit 55 + k, with no carries
    // between the partial products, so the top byte reads positions 1..8 as bits 0..7.
    constexpr std::uint64_t kGatherBytes = 0x0102040810204080ull;
    const auto low = static_cast<PackedStrategy>((first8 * kGatherBytes) >> 56);
    return low | PackedStrategy{bytes[8]} << 8 | PackedStrategy{bytes[9]} << 9;
}

void Unpack(PackedStrategy packed, StrategyBits& strategy) {
    for (int position = 1; position <= kStrategyPositions; ++position)
        strategy[position] = static_cast<std::uint8_t>(packed >> (position - 1) & 1);
}

/// Number of set bits of every 10-bit value: the distance of two packed strategies.
constexpr auto kSetBits = [] {
    std::array<std::uint8_t, 1 << kStrategyPositions> counts{};
    for (std::size_t value = 1; value < counts.size(); ++value)
        counts[value] = static_cast<std::uint8_t>(counts[value / 2] + value % 2);
    return counts;
}();

/// The trial variation as a mask of flips: one draw per position 1..dimSize, and position k
/// flips (bit k - 1 set) when its draw is below pmutation. Branch-free, as whether a draw
/// flips is a coin the processor cannot predict.
PackedStrategy DrawFlips(int dimSize, double pmutation, common::RandomSource& random) {
    PackedStrategy flips = 0;
    for (int position = 1; position <= dimSize; ++position)
        flips |= static_cast<PackedStrategy>(random.Uniform() < pmutation) << (position - 1);
    return flips;
}

/// The four neighbours' cells, in neighbour order. Cell is AgentCell or const AgentCell.
template <typename Cell, typename Grid>
std::array<Cell*, 4> NeighbourCells(Grid& grid, int row, int column) {
    const auto at = Neighbours(row, column);
    return {&grid.at(at[0].Row, at[0].Column), &grid.at(at[1].Row, at[1].Column),
            &grid.at(at[2].Row, at[2].Column), &grid.at(at[3].Row, at[3].Column)};
}

/// The PunishmentLevel of a table for the distances 0, 1 and 2 or more: three look-ups made
/// once per turn instead of once per comparison.
using Levels = std::array<std::int32_t, kFarthestTableDistance + 1>;

Levels LevelsOf(const PunishmentRows& table) {
    // Every table starts as the initial one and the run never changes it.
    static constexpr Levels kInitialLevels = [] {
        Levels levels{};
        for (int distance = 0; distance <= kFarthestTableDistance; ++distance)
            levels[static_cast<std::size_t>(distance)] =
                PunishmentLevel(kInitialPunishmentTable, distance);
        return levels;
    }();
    if (std::memcmp(&table, &kInitialPunishmentTable, sizeof table) == 0) return kInitialLevels;
    Levels levels{};
    for (int distance = 0; distance <= kFarthestTableDistance; ++distance)
        levels[static_cast<std::size_t>(distance)] = PunishmentLevel(table, distance);
    return levels;
}

/// What an agent's comparison reads of its neighbourhood, loaded once for both comparisons of
/// a turn (before and after the variation; only the agent's own strategy differs).
struct Neighbourhood {
    Neighbourhood(const AgentCell& agent, const std::array<const AgentCell*, 4>& neighbours,
                  int worldDimSize)
        : positions((PackedStrategy{1} << worldDimSize) - 1),
          dimSize(worldDimSize),
          ownLevels(LevelsOf(agent.PunishmentTable)),
          strategies{Pack(neighbours[0]->Strategy), Pack(neighbours[1]->Strategy),
                     Pack(neighbours[2]->Strategy), Pack(neighbours[3]->Strategy)},
          levels{LevelsOf(neighbours[0]->PunishmentTable), LevelsOf(neighbours[1]->PunishmentTable),
                 LevelsOf(neighbours[2]->PunishmentTable),
                 LevelsOf(neighbours[3]->PunishmentTable)} {}

    PackedStrategy positions;  // mask of the positions 1..DimSize
    int dimSize;
    Levels ownLevels;
    std::array<PackedStrategy, 4> strategies;  // in neighbour order
    std::array<Levels, 4> levels;              // in neighbour order
};

/// The comparison of the strategy `own` with the neighbourhood.
NeighbourComparison Compare(const Neighbourhood& hood, PackedStrategy own) {
    NeighbourComparison comparison;
    for (int i = 1; i <= 4; ++i) {
        const auto at = static_cast<std::size_t>(i - 1);
        const int distance = kSetBits[(own ^ hood.strategies[at]) & hood.positions];
        const auto row = static_cast<std::size_t>(std::min(distance, kFarthestTableDistance));
        comparison.Agreement += hood.dimSize - distance;
        comparison.Cost += hood.ownLevels[row];
        comparison.NeighbourLevel[i] = hood.levels[at][row];
        comparison.Pun += 3 * comparison.NeighbourLevel[i];
    }
    return comparison;
}

void Book(AgentCell& agent, const std::array<AgentCell*, 4>& neighbours,
          const NeighbourComparison& booked, bool punishmentOn) {
    if (!punishmentOn) {
        agent.Score += 3 * booked.Agreement;
        return;
    }
    agent.Score += 3 * booked.Agreement - booked.Pun;
    // Each neighbour pays for the punishment it dealt when the punished agent takes its turn.
    for (int i = 1; i <= 4; ++i)
        neighbours[static_cast<std::size_t>(i - 1)]->Score -= booked.NeighbourLevel[i];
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
    const AgentCell& agent = world.StrategyGrid.at(row, column);
    const Neighbourhood hood(
        agent, NeighbourCells<const AgentCell>(world.StrategyGrid, row, column), world.DimSize);
    return Compare(hood, Pack(agent.Strategy));
}

std::int32_t Payoff(const NeighbourComparison& comparison, bool punishmentOn) {
    const std::int32_t agreementPayoff = 3 * comparison.Agreement;
    return punishmentOn ? agreementPayoff - comparison.Cost - comparison.Pun : agreementPayoff;
}

void AdjustAgent(World& world, RunState& run, common::RandomSource& random, RunView& view, int row,
                 int column) {
    const bool punishmentOn = view.Chosen().punishment;
    AgentCell& agent = world.StrategyGrid.at(row, column);
    const auto neighbours = NeighbourCells<AgentCell>(world.StrategyGrid, row, column);
    const Neighbourhood hood(agent, {neighbours[0], neighbours[1], neighbours[2], neighbours[3]},
                             world.DimSize);
    const PackedStrategy current = Pack(agent.Strategy);

    // The variation is tried on a copy and written to the strategy only when it is kept, which
    // is the same as flipping, comparing and restoring. When nothing flipped the comparison
    // after it is the one before it: equal payoffs, nothing kept.
    const NeighbourComparison before = Compare(hood, current);
    NeighbourComparison after;
    const NeighbourComparison* booked = &before;
    const PackedStrategy flips = DrawFlips(world.DimSize, run.Pmutation, random);
    if (flips != 0) {
        after = Compare(hood, current ^ flips);
        if (Payoff(after, punishmentOn) > Payoff(before, punishmentOn)) {
            Unpack(current ^ flips, agent.Strategy);
            booked = &after;
            ++run.ChangedCount;
        }
    }

    Book(agent, neighbours, *booked, punishmentOn);
    if (row == kWatchedAgent.Row && column == kWatchedAgent.Column) LogWatchedAgent(view, *booked);
}

}  // namespace normgrid
