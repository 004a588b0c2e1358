#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "run_state.h"
#include "tables/measure_table.h"
#include "world.h"

namespace normgrid {

/// The measures of one round: the world after the round's turns, before any background
/// mutation. Round 0 is the world of the set-up.
struct RoundMeasures {
    int round = 0;
    /// Variations kept in the round, as the round line shows them; none at the set-up.
    std::optional<int> kept;
    /// The entropy of the round line (or the set-up line), at full precision.
    double entropy = 0.0;
    /// How many distinct StrategyCodes (positions 1..dimSize) the agents hold.
    int strategies = 0;
    /// Share of the agents that hold the most common StrategyCode.
    double topShare = 0.0;
    /// Mean over the agents of their Agreement with their neighbours (four or eight; matching
    /// positions 1..dimSize, as an agent's turn counts them), divided by the neighbours x
    /// dimSize: 1 when every agent holds the strategy of all its neighbours.
    double agreement = 0.0;
    /// The domains (kDomainsGroup): same-strategy cells connected through the neighbourhood
    /// (domains.h), and the round from which on no variation was kept; none when the group is not
    /// asked for.
    std::optional<int> domains;
    std::optional<double> domainSize;
    std::optional<double> largestDomain;
    std::optional<int> frozenRound;
};

/// The measures of the world as the run left it after round run.roundCounter (0: the set-up),
/// with run.entropy as reported for that round. Reads both and changes nothing.
RoundMeasures MeasureRound(const RunState& run, const World& world);

/// The group of the domain measures, which a run computes and reports only with
/// `--measures domains`.
inline constexpr std::string_view kDomainsGroup = "domains";

/// The measure table: the --stats columns, the plot pane's curves and numbers, --help.
inline constexpr common::MeasureTable<RoundMeasures, 9> kMeasures{
    .unit = "round",
    .unitField = &RoundMeasures::round,
    .taken = "each round taken after its turns and before any background mutation",
    .measures = {{
        {"kept", "variations kept in the round, as in the round line (empty in row 0)",
         common::MeasureKind::kCount, common::PlotScale::kRight, &RoundMeasures::kept},
        {"entropy", "the entropy of the round line (row 0: of the set-up line), at full precision",
         common::MeasureKind::kEntropy, common::PlotScale::kLeft, &RoundMeasures::entropy},
        {"strategies", "how many distinct strategies the agents hold", common::MeasureKind::kCount,
         common::PlotScale::kNone, &RoundMeasures::strategies},
        {"top_share", "the share of the agents that hold the most common strategy",
         common::MeasureKind::kShare, common::PlotScale::kNone, &RoundMeasures::topShare},
        {"agreement",
         "the mean Agreement of the agents with their chosen neighbours, divided by DimSize times "
         "the number of neighbours (4 x DimSize with four, 8 x DimSize with eight): 1 when all "
         "agree",
         common::MeasureKind::kShare, common::PlotScale::kNone, &RoundMeasures::agreement},
        {"domains",
         "domains: groups of agents of one strategy connected through the chosen neighbours "
         "(wrapping around)",
         common::MeasureKind::kCount, common::PlotScale::kNone, &RoundMeasures::domains,
         kDomainsGroup},
        {"domain_size",
         "the size-weighted mean size of the domains, sum of size squared / agents: the size of "
         "the domain a random agent is in",
         common::MeasureKind::kSize, common::PlotScale::kNone, &RoundMeasures::domainSize,
         kDomainsGroup},
        {"largest_domain", "the largest domain's share of the agents", common::MeasureKind::kShare,
         common::PlotScale::kNone, &RoundMeasures::largestDomain, kDomainsGroup},
        {"frozen_round",
         "the round from which on no variation was kept, up to this round (in the last row: the "
         "round in which the grid froze); empty when this round kept one",
         common::MeasureKind::kCount, common::PlotScale::kNone, &RoundMeasures::frozenRound,
         kDomainsGroup},
    }}};

}  // namespace normgrid
