#pragma once

#include <iosfwd>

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

}  // namespace walkflow
