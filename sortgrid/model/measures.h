#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "measure_table.h"
#include "one_based.h"
#include "run_state.h"
#include "world.h"

namespace sortgrid {

/// The measures of one round, taken after its visits. Round 0 is the population of the set-up.
struct RoundMeasures {
    int round = 0;
    /// Residents that set out to move, as the round line shows them; none at the set-up.
    std::optional<int> movers;
    /// Movers that found a cell; none at the set-up.
    std::optional<int> moved;
    /// Like neighbours summed over all residents, divided by their occupied neighbours summed
    /// (vacant neighbours count in neither sum); none when no resident has a neighbour.
    std::optional<double> similar;
    /// Share of the residents content at the run's Minimum (like neighbours / 4 >= Minimum).
    double content = 0.0;
};

/// `similar` and `content` of a population; residents that live nowhere (row 0) are left out.
std::optional<double> SimilarShare(const World& world);
double ContentShare(const World& world, double minimum);

/// Takes the measures of one run, round by round: after the set-up, then after each round's
/// visits. It keeps where each resident lived at the last measure, so that it can tell which
/// residents moved since.
class MeasuresRecorder {
  public:
    /// The measures after round run.roundCounter (0: the set-up), at the run's Minimum.
    RoundMeasures Measure(const RunState& run, const World& world, double minimum);

  private:
    common::OneBasedArray<TargetCell, kResidents> cells_;
};

/// The measure table: the --stats columns, the plot pane's curves and numbers, --help.
inline constexpr common::MeasureTable<RoundMeasures, 4> kMeasures{
    .unit = "round",
    .unitField = &RoundMeasures::round,
    .taken = "each round taken after its visits",
    .measures = {{
        {"movers", "residents that set out to move, as in the round line (empty in row 0)",
         common::MeasureKind::kCount, common::PlotScale::kRight, &RoundMeasures::movers},
        {"moved", "movers that found a cell (empty in row 0)", common::MeasureKind::kCount,
         common::PlotScale::kNone, &RoundMeasures::moved},
        {"similar",
         "like neighbours / occupied neighbours, summed over all residents (\"percent similar\" "
         "as a fraction)",
         common::MeasureKind::kShare, common::PlotScale::kLeft, &RoundMeasures::similar},
        {"content", "the share of residents content at the run's Minimum",
         common::MeasureKind::kShare, common::PlotScale::kLeft, &RoundMeasures::content},
    }}};

}  // namespace sortgrid
