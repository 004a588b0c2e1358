#pragma once

#include <iosfwd>
#include <string>

#include "run_state.h"
#include "world.h"

namespace walkflow {

/// Every walker's path as CSV: the header `step,crowd,walker,x,y,finished`, then, at each
/// StepDone of a run (the start positions as step 0, then every step), one row per walker
/// 1..crowdSize of each crowd. Positions carry three decimals, finished is 0 or 1.
class TrajectoryWriter {
  public:
    /// Writes the header at once.
    explicit TrajectoryWriter(std::ostream& out);

    /// The rows of the step `run.stepCounter`.
    void WriteStep(const RunState& run, const World& world);

  private:
    std::ostream& out_;
};

/// Every walker's path in the plain-text form the field's tools read (PedPy, JuPedSim): header
/// lines that start with '#' (among them the frame rate, 1 / seconds a step, and the unit,
/// metres), then at each StepDone one line `ID FR X Y Z` (tab-separated) per walker still
/// walking: FR the step (0: the start positions), X and Y its position divided by the pixels a
/// metre, Z 0, six decimals. A walker's ID is (crowd - 1) x crowdSize + walker, plus 2 x
/// crowdSize for each entry into the view before (a re-entry in Cycle, an entry in Inflow), so
/// that each ID is one unbroken path.
class FieldTrajectoryWriter {
  public:
    explicit FieldTrajectoryWriter(std::ostream& out);

    /// The header (at the start positions, step 0), then the lines of step `run.stepCounter`.
    void WriteStep(const RunState& run, const World& world);

  private:
    std::ostream& out_;
    CrowdTable<int> entries_{};
    CrowdTable<bool> wasFinished_{};
};

/// Whether `path` names a file for FieldTrajectoryWriter: it ends in ".txt" (any case).
bool IsFieldTrajectoryPath(const std::string& path);

}  // namespace walkflow
