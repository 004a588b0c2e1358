#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "field_measures.h"
#include "run_state.h"
#include "tables/measure_table.h"
#include "world.h"

namespace walkflow {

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
    /// The field's measures in the measurement area (kFieldGroup, the Voronoi density
    /// kVoronoiGroup; field_measures.h), in metres and seconds; none when the group is not asked
    /// for (and speed, lane index, Voronoi density when they have no value; speed and flows
    /// also in row 0).
    std::optional<double> density;
    std::optional<double> voronoiDensity;
    std::optional<double> speed;
    std::optional<double> flow1;
    std::optional<double> flow2;
    std::optional<double> laneIndex;
    std::optional<int> lanes;
};

/// The group of the field's measures, which a run computes and reports only with
/// `--measures field`; the Voronoi density, which costs more, has a group of its own
/// (`--measures voronoi`).
inline constexpr std::string_view kFieldGroup = "field";
inline constexpr std::string_view kVoronoiGroup = "voronoi";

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
    /// The field's measures of the step into `measures`.
    void MeasureField(const RunState& run, const World& world, StepMeasures& measures);

    CrowdTable<Position> previous_;
    CrowdTable<bool> finishedBefore_;
    std::vector<FieldWalker> walkers_;
};

/// The measure table: the --stats columns, the plot pane's curves and numbers, --help.
inline constexpr common::MeasureTable<StepMeasures, 12> kMeasures{
    .unit = "step",
    .unitField = &StepMeasures::step,
    .taken = "each step taken after all its walkers (step 0: the start positions)",
    .measures = {{
        {"out1",
         "walkers of crowd 1 that have passed their far end so far (in Cycle the re-entries)",
         common::MeasureKind::kCount, common::PlotScale::kLeft, &StepMeasures::out1},
        {"out2",
         "walkers of crowd 2 that have passed their far end so far (in Cycle the re-entries)",
         common::MeasureKind::kCount, common::PlotScale::kLeft, &StepMeasures::out2},
        {"moving", "walkers not finished whose step was longer than 1e-6 pixels (empty in row 0)",
         common::MeasureKind::kCount, common::PlotScale::kNone, &StepMeasures::moving},
        {"mean_step",
         "the mean length in pixels of those steps (empty in row 0 and when nobody moved)",
         common::MeasureKind::kLength, common::PlotScale::kNone, &StepMeasures::meanStep},
        {"lane_order",
         "how cleanly the crowds walk in lanes: per walker, s and o count the walkers of its own "
         "and the other crowd within 4 pixels across; the mean of ((s - o) / (s + o))^2, 1 in "
         "clean lanes",
         common::MeasureKind::kIndex, common::PlotScale::kRight, &StepMeasures::laneOrder},
        {"density",
         "the classic density in the measurement area (--area-at, --area-length, between the "
         "walls): walkers in it / its area in m^2",
         common::MeasureKind::kDensity, common::PlotScale::kNone, &StepMeasures::density,
         kFieldGroup},
        {"voronoi_density",
         "the Voronoi density in the measurement area: each walker's Voronoi cell, cut to the "
         "walls, holds one person spread over it (Steffen and Seyfried 2010)",
         common::MeasureKind::kDensity, common::PlotScale::kNone, &StepMeasures::voronoiDensity,
         kVoronoiGroup},
        {"speed",
         "the mean speed of the walkers whose step ended in the measurement area (empty when none "
         "did)",
         common::MeasureKind::kSpeed, common::PlotScale::kNone, &StepMeasures::speed, kFieldGroup},
        {"flow1",
         "crowd 1's specific flow across the measurement area's middle line: crossings / (a "
         "step's seconds x the width in metres)",
         common::MeasureKind::kFlow, common::PlotScale::kNone, &StepMeasures::flow1, kFieldGroup},
        {"flow2", "crowd 2's specific flow across the measurement area's middle line",
         common::MeasureKind::kFlow, common::PlotScale::kNone, &StepMeasures::flow2, kFieldGroup},
        {"lane_index",
         "the local lane order in the measurement area, normalised: 0 when the crowds mix at "
         "random, 1 in clean lanes (neighbours within 4 pixels across and --lane-length along)",
         common::MeasureKind::kIndex, common::PlotScale::kNone, &StepMeasures::laneIndex,
         kFieldGroup},
        {"lanes", "the lanes across the measurement area: runs of 8-pixel strips held by one crowd",
         common::MeasureKind::kCount, common::PlotScale::kNone, &StepMeasures::lanes, kFieldGroup},
    }}};

}  // namespace walkflow
