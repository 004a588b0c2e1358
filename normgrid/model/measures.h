#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "run_state.h"
#include "world.h"

namespace normgrid {

/// The header of the run's measures table, without its line end.
inline constexpr std::string_view kMeasuresHeader =
    "round,kept,entropy,strategies,top_share,agreement";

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
};

/// The measures of the world as the run left it after round run.roundCounter (0: the set-up),
/// with run.entropy as reported for that round. Reads both and changes nothing.
RoundMeasures MeasureRound(const RunState& run, const World& world);

/// Appends the row of `measures` to `out`, in the header's order, with its line end.
void AppendMeasuresRow(std::string& out, const RoundMeasures& measures);

}  // namespace normgrid
