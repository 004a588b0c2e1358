#include "adjustment.h"

#include <bit>
#include <cstring>

#include "log_line.h"

namespace normgrid {
namespace {

// Distances are counted on whole words instead of position by position: the ten strategy
// bytes are loaded as two 64-bit words (positions 1..8 and 9..10), XORed, and the bytes that
// differ are counted with a few word operations. Positions beyond DimSize are masked out.
// Position k lands in byte k - 1 of its word, counted from the least significant byte.
static_assert(std::endian::native == std::endian::little, "strategy words assume little endian");

struct StrategyWords {
    std::uint64_t low;   // positions 1..8
    std::uint64_t high;  // positions 9..10
};

StrategyWords Load(const StrategyBits& strategy) {
    const std::uint8_t* bytes = strategy.Span().data();
    StrategyWords words{0, 0};
    std::memcpy(&words.low, bytes, 8);
    std::memcpy(&words.high, bytes + 8, kStrategyPositions - 8);
    return words;
}

/// All-ones bytes for the positions 1..dimSize, zero bytes for the others.
StrategyWords PositionMask(int dimSize) {
    constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
    const auto bytes = [](int count) {
        return count <= 0   ? std::uint64_t{0}
               : count >= 8 ? kAllOnes
                            : (std::uint64_t{1} << (8 * count)) - 1;
    };
    return {bytes(dimSize), bytes(dimSize - 8)};
}

/// The number of nonzero bytes of `word`.
int NonzeroBytes(std::uint64_t word) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr std::uint64_t kOnePerByte = 0x0101010101010101ull;
    // Adding 0x7F to the low seven bits of a byte carries into its top bit exactly when those
    // bits are not all zero (and never into the next byte); OR-ing the byte itself adds the case
    // of a set top bit. So the top bit of each byte says "nonzero".
    const std::uint64_t nonzero = (((word & kLow7) + kLow7) | word) & ~kLow7;
    // One bit per nonzero byte at its lowest place; the multiplication sums the bytes into the
    // top byte.
    return static_cast<int>(((nonzero >> 7) * kOnePerByte) >> 56);
}

/// The number of positions 1..DimSize (those under `mask`) in which two strategies differ.
int Distance(const StrategyWords& a, const StrategyWords& b, const StrategyWords& mask) {
    return NonzeroBytes((a.low ^ b.low) & mask.low) + NonzeroBytes((a.high ^ b.high) & mask.high);
}

/// The trial variation: one draw per position 1..dimSize, and the position flips when its draw
/// is below pmutation. Returns whether any position flipped.
bool TryVariation(StrategyBits& strategy, int dimSize, double pmutation,
                  common::RandomSource& random) {
    bool flipped = false;
    for (int position = 1; position <= dimSize; ++position) {
        if (random.Uniform() < pmutation) {
            FlipPosition(strategy, position);
            flipped = true;
        }
    }
    return flipped;
}

void Book(World& world, int row, int column, const NeighbourComparison& booked, bool punishmentOn) {
    AgentCell& agent = world.StrategyGrid.at(row, column);
    if (!punishmentOn) {
        agent.Score += 3 * booked.Agreement;
        return;
    }
    agent.Score += 3 * booked.Agreement - booked.Pun;
    // Each neighbour pays for the punishment it dealt when the punished agent takes its turn.
    const auto neighbours = Neighbours(row, column);
    for (int i = 1; i <= 4; ++i) {
        const CellPosition at = neighbours[static_cast<std::size_t>(i - 1)];
        world.StrategyGrid.at(at.Row, at.Column).Score -= booked.NeighbourLevel[i];
    }
}

void LogWatchedAgent(RunView& view, const NeighbourComparison& booked) {
    LogLine line;
    line.Append("Agree:").Append(3 * std::int64_t{booked.Agreement});
    line.Append("  Pun:").Append(std::int64_t{booked.Pun});
    line.Append("  cost:").Append(std::int64_t{booked.Cost});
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
    const StrategyWords own = Load(agent.Strategy);
    const StrategyWords mask = PositionMask(world.DimSize);
    const auto neighbours = Neighbours(row, column);

    NeighbourComparison comparison;
    int agreement = 0, cost = 0, pun = 0;
    for (int i = 1; i <= 4; ++i) {
        const CellPosition at = neighbours[static_cast<std::size_t>(i - 1)];
        const AgentCell& neighbour = world.StrategyGrid.at(at.Row, at.Column);
        const int distance = Distance(own, Load(neighbour.Strategy), mask);
        agreement += world.DimSize - distance;
        cost += PunishmentLevel(agent.PunishmentTable, distance);
        const int neighbourLevel = PunishmentLevel(neighbour.PunishmentTable, distance);
        comparison.NeighbourLevel[i] = static_cast<std::uint8_t>(neighbourLevel);
        pun += 3 * neighbourLevel;
    }
    comparison.Agreement = static_cast<std::uint8_t>(agreement);
    comparison.Cost = static_cast<std::uint8_t>(cost);
    comparison.Pun = static_cast<std::uint8_t>(pun);
    return comparison;
}

std::int32_t Payoff(const NeighbourComparison& comparison, bool punishmentOn) {
    const std::int32_t agreementPayoff = 3 * comparison.Agreement;
    return punishmentOn ? agreementPayoff - comparison.Cost - comparison.Pun : agreementPayoff;
}

void AdjustAgent(World& world, RunState& run, common::RandomSource& random, RunView& view, int row,
                 int column) {
    const bool punishmentOn = view.IsChecked(RunView::Check::Punishment);
    StrategyBits& strategy = world.StrategyGrid.at(row, column).Strategy;
    const StrategyBits saved = strategy;

    const NeighbourComparison before = CompareWithNeighbours(world, row, column);
    NeighbourComparison booked = before;
    // When nothing flipped the comparison after the variation is the one before it: equal
    // payoffs, so the (unchanged) strategy is kept as it was.
    if (TryVariation(strategy, world.DimSize, run.Pmutation, random)) {
        const NeighbourComparison after = CompareWithNeighbours(world, row, column);
        if (Payoff(after, punishmentOn) > Payoff(before, punishmentOn)) {
            booked = after;
            ++run.ChangedCount;
        } else {
            strategy = saved;
        }
    }

    Book(world, row, column, booked, punishmentOn);
    if (row == kWatchedAgent.Row && column == kWatchedAgent.Column) LogWatchedAgent(view, booked);
}

}  // namespace normgrid
