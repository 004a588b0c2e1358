#include "adjustment.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <type_traits>

#include "core/log_line.h"

namespace normgrid {
namespace {

// A turn works on the packed strategies (position 1 the highest of ten bits). The distance of
// two strategies is the number of set bits of their XOR over the positions 1..dimSize, and the
// trial variation is an XOR with a mask of flips.

/// The XOR of two packed strategies over the positions 1..dimSize (a constant where the turn
/// is made for each DimSize): 0..1023.
template <typename DimSize>
unsigned Difference(DimSize dimSize, PackedStrategy a, PackedStrategy b) {
    assert(a < 1u << kStrategyPositions && b < 1u << kStrategyPositions);
    if constexpr (std::is_same_v<DimSize, std::integral_constant<int, kStrategyPositions>>) {
        return a ^ b;  // every position takes part
    } else {
        const unsigned positions = ((1u << dimSize) - 1) << (kStrategyPositions - dimSize);
        return (a ^ b) & positions;
    }
}

/// For every difference of two packed strategies (its set bits are their distance d), what a
/// comparison adds up of it with the initial tables, where the level of d is min(d, 2): d (bits
/// 0..7), its level (bits 8..15), and what it takes off the punished payoff, 3 d for the
/// agreement lost and 4 levels for the cost and three times the punishment (bits 16..23).
/// Summed over four neighbours the fields hold their sums (at most 40, 8 and 152), over eight
/// (80, 16 and 304) too, without carrying into each other.
constexpr auto kInitialTerms = [] {
    std::array<std::uint32_t, 1 << kStrategyPositions> terms{};
    for (unsigned difference = 0; difference < terms.size(); ++difference) {
        const auto distance = static_cast<unsigned>(std::popcount(difference));
        const auto level = std::min(distance, unsigned{kFarthestTableDistance});
        terms[difference] = distance | level << 8 | (3 * distance + 4 * level) << 16;
    }
    return terms;
}();

constexpr int DistanceOf(unsigned terms) {
    return static_cast<int>(terms & 0xff);
}
constexpr int InitialLevelOf(unsigned terms) {
    return static_cast<int>(terms >> 8 & 0xff);
}
constexpr int PunishedLossOf(unsigned terms) {
    return static_cast<int>(terms >> 16);
}

// With the initial table the level of a distance is the distance itself, up to 2.
static_assert(PunishmentLevel(kInitialPunishmentTable, 0) == 0 &&
              PunishmentLevel(kInitialPunishmentTable, 1) == 1 &&
              PunishmentLevel(kInitialPunishmentTable, 2) == 2 &&
              PunishmentLevel(kInitialPunishmentTable, 3) == 2);

/// Where an agent and its kNeighbours neighbours (in neighbour order) lie in the world's grids
/// (AgentGrid::Offset).
template <int kNeighbours>
struct HoodOffsets {
    std::size_t own;
    std::array<std::size_t, kNeighbours> around;
};

/// The steps in the grids from a cell to its neighbours, by the cell's row or column 1..side
/// (entry 0 unused): to the previous and the next one, wrapping around at the edges.
struct Steps {
    std::int16_t previous;
    std::int16_t next;
};
template <int kStride>
constexpr auto kSteps = [] {
    std::array<Steps, kSide + 1> steps{};
    for (int index = 1; index <= kSide; ++index)
        steps[static_cast<std::size_t>(index)] = {
            static_cast<std::int16_t>(index == 1 ? (kSide - 1) * kStride : -kStride),
            static_cast<std::int16_t>(index == kSide ? -(kSide - 1) * kStride : kStride)};
    return steps;
}();

/// The offsets of the original world's four neighbours of (row, column), taken a step from the
/// agent's without a branch on the edges (which a shuffled order reaches at random).
inline HoodOffsets<4> OffsetsOf(int row, int column) {
    const std::size_t own = common::WrapGrid<PackedStrategy, kSide>::Offset(row, column);
    const Steps across = kSteps<1>[static_cast<std::size_t>(column)];
    const Steps down = kSteps<kSide>[static_cast<std::size_t>(row)];
    // Unsigned arithmetic wraps, so adding a negative step converted to std::size_t subtracts.
    const auto step = [own](std::int16_t by) { return own + static_cast<std::size_t>(by); };
    return {own, {step(across.previous), step(across.next), step(down.previous), step(down.next)}};
}

/// The offsets of the neighbours of (row, column) on a world of any side: the four side cells
/// in neighbour order, then with eight neighbours the corners (r - 1, c - 1), (r - 1, c + 1),
/// (r + 1, c - 1), (r + 1, c + 1).
template <int kNeighbours>
HoodOffsets<kNeighbours> OffsetsOf(const World& world, int row, int column) {
    const int side = world.Side();
    if constexpr (kNeighbours == 4) {
        if (side == kSide) return OffsetsOf(row, column);
    }
    const auto stride = static_cast<std::size_t>(side);
    const std::size_t own = world.packedStrategies.Offset(row, column);
    const std::size_t rowStart = own - static_cast<std::size_t>(column - 1);
    const std::size_t left = column == 1 ? own + stride - 1 : own - 1;
    const std::size_t right = column == side ? rowStart : own + 1;
    const std::size_t cells = stride * stride;
    const auto up = [&](std::size_t at) { return row == 1 ? at + cells - stride : at - stride; };
    const auto down = [&](std::size_t at) {
        return row == side ? at + stride - cells : at + stride;
    };
    HoodOffsets<kNeighbours> at{};
    at.own = own;
    at.around[0] = left;
    at.around[1] = right;
    at.around[2] = up(own);
    at.around[3] = down(own);
    if constexpr (kNeighbours == 8) {
        at.around[4] = up(left);
        at.around[5] = up(right);
        at.around[6] = down(left);
        at.around[7] = down(right);
    }
    return at;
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

/// What an agent's comparison reads of its neighbourhood, loaded once for both comparisons of
/// a turn (before and after the variation; only the agent's own strategy differs).
template <int kNeighbours>
struct Hood {
    std::array<PackedStrategy, kNeighbours> strategies;  // in neighbour order
};

template <int kNeighbours>
Hood<kNeighbours> NeighbourhoodOf(const World& world, const HoodOffsets<kNeighbours>& at) {
    const auto packed = world.packedStrategies.Span();
    Hood<kNeighbours> hood;
    for (std::size_t i = 0; i < kNeighbours; ++i) hood.strategies[i] = packed[at.around[i]];
    return hood;
}

/// The levels of the agent's and its neighbours' tables, read only when the tables are not
/// all the initial one.
template <int kNeighbours>
struct HoodLevels {
    Levels own;
    std::array<Levels, kNeighbours> around;  // in neighbour order
};

template <int kNeighbours>
HoodLevels<kNeighbours> LevelsAround(const World& world, const HoodOffsets<kNeighbours>& at) {
    const auto tables = world.punishmentTables.Span();
    HoodLevels<kNeighbours> levels{};
    levels.own = LevelsOf(tables[at.own]);
    for (std::size_t i = 0; i < kNeighbours; ++i) levels.around[i] = LevelsOf(tables[at.around[i]]);
    return levels;
}

template <int kNeighbours>
[[maybe_unused]] bool InitialTablesAround(const World& world, const HoodOffsets<kNeighbours>& at) {
    const auto tables = world.punishmentTables.Span();
    bool initial = IsInitialTable(tables[at.own]);
    for (const std::size_t neighbour : at.around)
        initial = initial && IsInitialTable(tables[neighbour]);
    return initial;
}

/// A comparison as a turn books it.
template <int kNeighbours>
struct Sums {
    std::int32_t agreement = 0;
    std::int32_t cost = 0;
    std::int32_t pun = 0;
    /// Each neighbour's level, in neighbour order.
    std::array<std::int32_t, kNeighbours> neighbourLevels{};

    std::int32_t Payoff(bool punishmentOn) const {
        return punishmentOn ? 3 * agreement - cost - pun : 3 * agreement;
    }
    NeighbourComparison Expanded() const {
        NeighbourComparison comparison;
        comparison.agreement = agreement;
        comparison.cost = cost;
        comparison.pun = pun;
        for (int i = 1; i <= kNeighbours; ++i)
            comparison.neighbourLevel[i] = neighbourLevels[static_cast<std::size_t>(i - 1)];
        return comparison;
    }
};

/// With the initial tables: kInitialTerms of the strategy `own` with the neighbours, summed.
template <typename DimSize, int kNeighbours>
std::uint32_t InitialTermsOf(DimSize dimSize, const Hood<kNeighbours>& hood, PackedStrategy own) {
    std::uint32_t terms = 0;
    for (const PackedStrategy neighbour : hood.strategies)
        terms += kInitialTerms[Difference(dimSize, own, neighbour)];
    return terms;
}

/// With the initial tables: the comparison of the strategy `own` whose summed terms are
/// `terms`.
template <typename DimSize, int kNeighbours>
Sums<kNeighbours> InitialSums(DimSize dimSize, const Hood<kNeighbours>& hood, PackedStrategy own,
                              std::uint32_t terms) {
    Sums<kNeighbours> sums;
    sums.agreement = kNeighbours * dimSize - DistanceOf(terms);
    sums.cost = InitialLevelOf(terms);
    sums.pun = 3 * sums.cost;
    for (std::size_t at = 0; at < kNeighbours; ++at)
        sums.neighbourLevels[at] =
            InitialLevelOf(kInitialTerms[Difference(dimSize, own, hood.strategies[at])]);
    return sums;
}

/// With any tables: the comparison of the strategy `own`.
template <typename DimSize, int kNeighbours>
Sums<kNeighbours> SumsWithTables(DimSize dimSize, const Hood<kNeighbours>& hood,
                                 const HoodLevels<kNeighbours>& levels, PackedStrategy own) {
    Sums<kNeighbours> sums;
    for (std::size_t at = 0; at < kNeighbours; ++at) {
        const int distance =
            DistanceOf(kInitialTerms[Difference(dimSize, own, hood.strategies[at])]);
        const auto row = static_cast<std::size_t>(std::min(distance, kFarthestTableDistance));
        sums.agreement += dimSize - distance;
        sums.cost += levels.own[row];
        sums.neighbourLevels[at] = levels.around[at][row];
        sums.pun += 3 * sums.neighbourLevels[at];
    }
    return sums;
}

/// Of the strategies `current` and `varied` (which may be the same), the one the turn ends
/// with and the comparison it books: `varied` only when its payoff is strictly higher.
template <int kNeighbours>
struct Decision {
    PackedStrategy strategy;
    bool kept;
    Sums<kNeighbours> booked;
};

// Few variations are kept (about one in eighteen in a long run at DimSize 10), so the
// processor is left to predict that a variation is dropped and to go on with the next turn
// before the comparisons are done: selecting without a branch made every later write of the
// turn wait for its ten draws, and measured slower.

/// With the initial tables: 3 x Agreement - Cost - Pun is 12 DimSize less the punished loss,
/// and 3 x Agreement is 12 DimSize less 3 x the distances, so the payoffs compare as the
/// losses do, and only the summed terms are picked.
template <typename DimSize, int kNeighbours>
Decision<kNeighbours> DecideWithInitialTables(DimSize dimSize, const Hood<kNeighbours>& hood,
                                              PackedStrategy current, PackedStrategy varied,
                                              bool punishmentOn) {
    const std::uint32_t before = InitialTermsOf(dimSize, hood, current);
    const std::uint32_t after = InitialTermsOf(dimSize, hood, varied);
    const bool kept = punishmentOn ? PunishedLossOf(after) < PunishedLossOf(before)
                                   : DistanceOf(after) < DistanceOf(before);
    const PackedStrategy strategy = kept ? varied : current;
    return {strategy, kept, InitialSums(dimSize, hood, strategy, kept ? after : before)};
}

template <typename DimSize, int kNeighbours>
Decision<kNeighbours> DecideWithTables(DimSize dimSize, const Hood<kNeighbours>& hood,
                                       const HoodLevels<kNeighbours>& levels,
                                       PackedStrategy current, PackedStrategy varied,
                                       bool punishmentOn) {
    const Sums<kNeighbours> before = SumsWithTables(dimSize, hood, levels, current);
    const Sums<kNeighbours> after = SumsWithTables(dimSize, hood, levels, varied);
    const bool kept = after.Payoff(punishmentOn) > before.Payoff(punishmentOn);
    return {kept ? varied : current, kept, kept ? after : before};
}

/// Whether a rule other than the strict one keeps a variation whose payoff change is `delta`.
/// A variation that flipped nothing is no variation: it is never kept and draws nothing.
inline bool KeptByRule(const RunState& run, common::RandomSource& random, bool flippedAny,
                       std::int32_t delta) {
    if (!flippedAny) return false;
    switch (run.acceptance) {
        case Acceptance::NotWorse:
            return delta >= 0;
        case Acceptance::Logit:
            // Blume's logit choice between the variation and the strategy held: one draw a turn.
            return random.Uniform() < 1.0 / (1.0 + std::exp(-run.beta * delta));
        case Acceptance::Strict:
            break;
    }
    return delta > 0;
}

/// The decision of any acceptance rule from the comparisons before and after the variation.
template <int kNeighbours>
Decision<kNeighbours> DecideByRule(const RunState& run, common::RandomSource& random,
                                   PackedStrategy current, PackedStrategy varied,
                                   const Sums<kNeighbours>& before, const Sums<kNeighbours>& after,
                                   bool punishmentOn) {
    const std::int32_t delta = after.Payoff(punishmentOn) - before.Payoff(punishmentOn);
    const bool kept = KeptByRule(run, random, varied != current, delta);
    return {kept ? varied : current, kept, kept ? after : before};
}

template <int kNeighbours>
void Book(World& world, const HoodOffsets<kNeighbours>& at, const Sums<kNeighbours>& booked,
          bool punishmentOn) {
    const auto scores = world.scores.Span();
    if (!punishmentOn) {
        scores[at.own] += 3 * booked.agreement;
        return;
    }
    scores[at.own] += 3 * booked.agreement - booked.pun;
    // Each neighbour pays for the punishment it dealt when the punished agent takes its turn.
    for (std::size_t i = 0; i < kNeighbours; ++i) scores[at.around[i]] -= booked.neighbourLevels[i];
}

template <int kNeighbours>
void LogWatchedAgent(RunView& view, const Sums<kNeighbours>& booked) {
    common::LogLine line;
    line.Append("Agree:").Append(3 * booked.agreement);
    line.Append("  Pun:").Append(booked.pun).Append("  cost:").Append(booked.cost);
    view.AppendLog(line.Text());
}

/// AdjustAgent for positions 1..dimSize (a constant where the compiler makes the turn for each
/// DimSize the window offers). kStrict: the original's rule, whose turn is made apart from the
/// other rules' so that it stays as quick as it was.
template <int kNeighbours, bool kStrict, typename DimSize>
void AdjustAgentOver(DimSize dimSize, World& world, RunState& run, common::RandomSource& random,
                     RunView& view, int row, int column, bool punishmentOn) {
    const HoodOffsets<kNeighbours> at = OffsetsOf<kNeighbours>(world, row, column);
    const Hood<kNeighbours> hood = NeighbourhoodOf(world, at);
    const PackedStrategy current = world.packedStrategies.Span()[at.own];
    assert((!world.initialTables || InitialTablesAround(world, at)) &&
           "a PunishmentTable was written without RecheckTables");

    // The variation is tried on a copy and written to the strategy only when it is kept, which
    // is the same as flipping, comparing and restoring. When nothing flipped the comparison
    // after it is the one before it: equal payoffs, nothing kept.
    const PackedStrategy varied = current ^ DrawFlipsOver(dimSize, run.pmutation, random);
    const Decision<kNeighbours> decision = [&] {
        if constexpr (!kStrict) {
            const auto sumsOf = [&](PackedStrategy strategy) {
                return world.initialTables
                           ? InitialSums(dimSize, hood, strategy,
                                         InitialTermsOf(dimSize, hood, strategy))
                           : SumsWithTables(dimSize, hood, LevelsAround(world, at), strategy);
            };
            return DecideByRule(run, random, current, varied, sumsOf(current), sumsOf(varied),
                                punishmentOn);
        }
        // Every table starts as the initial one, and a run keeps it.
        return world.initialTables
                   ? DecideWithInitialTables(dimSize, hood, current, varied, punishmentOn)
                   : DecideWithTables(dimSize, hood, LevelsAround(world, at), current, varied,
                                      punishmentOn);
    }();
    if (decision.kept) {
        SetStrategy(world, at.own, decision.strategy);
        ++run.changedCount;
    }

    Book(world, at, decision.booked, punishmentOn);
    if (row == kWatchedAgent.row && column == kWatchedAgent.column)
        LogWatchedAgent(view, decision.booked);
}

template <int kNeighbours>
NeighbourComparison CompareOver(const World& world, int row, int column) {
    const HoodOffsets<kNeighbours> at = OffsetsOf<kNeighbours>(world, row, column);
    const Hood<kNeighbours> hood = NeighbourhoodOf(world, at);
    const PackedStrategy own = world.packedStrategies.Span()[at.own];
    const int dimSize = world.dimSize;
    const Sums<kNeighbours> sums =
        world.initialTables ? InitialSums(dimSize, hood, own, InitialTermsOf(dimSize, hood, own))
                            : SumsWithTables(dimSize, hood, LevelsAround(world, at), own);
    return sums.Expanded();
}

template <int kNeighbours, bool kStrict>
void AdjustAgentWith(World& world, RunState& run, common::RandomSource& random, RunView& view,
                     int row, int column, bool punishmentOn) {
    switch (world.dimSize) {
        case 10:
            return AdjustAgentOver<kNeighbours, kStrict>(std::integral_constant<int, 10>{}, world,
                                                         run, random, view, row, column,
                                                         punishmentOn);
        case 4:
            return AdjustAgentOver<kNeighbours, kStrict>(std::integral_constant<int, 4>{}, world,
                                                         run, random, view, row, column,
                                                         punishmentOn);
        case 2:
            return AdjustAgentOver<kNeighbours, kStrict>(std::integral_constant<int, 2>{}, world,
                                                         run, random, view, row, column,
                                                         punishmentOn);
        default:
            return AdjustAgentOver<kNeighbours, kStrict>(int{world.dimSize}, world, run, random,
                                                         view, row, column, punishmentOn);
    }
}

}  // namespace

std::array<CellPosition, kMostNeighbours> Neighbours(const World& world, int row, int column) {
    const auto& grid = world.packedStrategies;
    const int left = grid.Wrap(column - 1), right = grid.Wrap(column + 1);
    const int up = grid.Wrap(row - 1), down = grid.Wrap(row + 1);
    return {{{row, left},
             {row, right},
             {up, column},
             {down, column},
             {up, left},
             {up, right},
             {down, left},
             {down, right}}};
}

NeighbourComparison CompareWithNeighbours(const World& world, int row, int column) {
    return world.neighbourhood == Neighbourhood::Four ? CompareOver<4>(world, row, column)
                                                      : CompareOver<8>(world, row, column);
}

std::int32_t Payoff(const NeighbourComparison& comparison, bool punishmentOn) {
    const std::int32_t agreementPayoff = 3 * comparison.agreement;
    return punishmentOn ? agreementPayoff - comparison.cost - comparison.pun : agreementPayoff;
}

void AdjustAgent(World& world, RunState& run, common::RandomSource& random, RunView& view, int row,
                 int column) {
    const bool punishmentOn = view.PunishmentChosen();
    const bool strict = run.acceptance == Acceptance::Strict;
    if (world.neighbourhood == Neighbourhood::Four) {
        return strict
                   ? AdjustAgentWith<4, true>(world, run, random, view, row, column, punishmentOn)
                   : AdjustAgentWith<4, false>(world, run, random, view, row, column, punishmentOn);
    }
    return strict ? AdjustAgentWith<8, true>(world, run, random, view, row, column, punishmentOn)
                  : AdjustAgentWith<8, false>(world, run, random, view, row, column, punishmentOn);
}

}  // namespace normgrid
