#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "one_based.h"
#include "run_state.h"
#include "world.h"

namespace sortgrid {

/// The header of the run's measures table, without its line end.
inline constexpr std::string_view kMeasuresHeader = "round,movers,moved,similar,content";

/// The measures of one round, taken after its visits. Round 0 is the population of the set-up.
struct RoundMeasures {
    int round = 0;
    /// Residents that set out to move, as the round line shows them; none at the set-up.
    std::optional<int> movers;
    /// Movers that found a cell; none at the set-up.
    std::optional<int> moved;
    /// Like neighbours summed over all residents, divided by their occupied neighbours summed
    /// (vacant neighbours count in neither sum), over the world's neighbourhood; none when no
    /// resident has a neighbour.
    std::optional<double> similar;
    /// Share of the residents content at the run's Minimum by the world's rule (like neighbours
    /// / 4 >= Minimum in the original world).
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
    common::OneBasedVector<TargetCell> cells_;
};

/// Appends the row of `measures` to `out`, in the header's order, with its line end.
void AppendMeasuresRow(std::string& out, const RoundMeasures& measures);

}  // namespace sortgrid
