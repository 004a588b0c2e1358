#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "run_state.h"
#include "world.h"

namespace walkflow {

/// The header of the run's measures table, without its line end.
inline constexpr std::string_view kMeasuresHeader = "step,out1,out2,moving,mean_step,lane_order";

/// A walking step longer than this (in pixels) counts as a move.
inline constexpr double kMovingThreshold = 1e-6;
/// The part of the view where lanes are judged: kCorridorTop <= Y <= kCorridorBottom, any X.
inline constexpr double kCorridorTop = 50.0;
inline constexpr double kCorridorBottom = 450.0;
/// Walkers within this distance across the corridor (|dX|) walk in the same lane.
inline constexpr double kLaneHalfWidth = 4.0;

/// The measures of one step, taken after all its walkers. Step 0 is the start positions.
struct StepMeasures {
    int step = 0;
    /// Walkers of crowd 1 and 2 that have passed their far end so far (OneShot: finished;
    /// Cycle: re-entries counted).
    int out1 = 0;
    int out2 = 0;
    /// Walkers not finished before the step whose walking step was longer than
    /// kMovingThreshold; none at the start.
    std::optional<int> moving;
    /// The mean length of those walking steps in pixels (a re-entry is no step); none at the
    /// start or when no walker moved.
    std::optional<double> meanStep;
    /// See LaneOrder.
    std::optional<double> laneOrder;
};

/// How cleanly the crowds walk in lanes. For each walker inside the corridor, s and o count the
/// other walkers inside it within kLaneHalfWidth across, of its own crowd and of the other; over
/// the walkers with s + o > 0, the mean of ((s - o) / (s + o))^2: 1 in clean lanes, lower when
/// the crowds mix. None when no walker has another in its lane.
std::optional<double> LaneOrder(const World& world);

/// Takes the measures of one run, step by step: at the start positions, then after each step.
/// It keeps every walker's position and Finished flag of the last measure, to tell each
/// walker's step.
class MeasuresRecorder {
  public:
    /// The measures after step run.stepCounter (0: the start positions).
    StepMeasures Measure(const RunState& run, const World& world);

  private:
    CrowdTable<Position> previous_;
    CrowdTable<bool> finishedBefore_;
};

/// Appends the row of `measures` to `out`, in the header's order, with its line end.
void AppendMeasuresRow(std::string& out, const StepMeasures& measures);

}  // namespace walkflow
