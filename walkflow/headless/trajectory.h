#pragma once

#include <iosfwd>

#include "run_state.h"
#include "run_view.h"
#include "world.h"

namespace walkflow {

/// Watches a run through its view and writes every walker's path as CSV: the header
/// `step,crowd,walker,x,y,finished`, then one row per walker 1..crowdSize of each crowd for the
/// start positions (step 0) and after every step. Positions carry three decimals, finished is
/// 0 or 1. Every call is passed on to the view it wraps.
class TrajectoryRecorder : public RunView {
  public:
    /// Writes the header at once. `run` is the state record the run is started on.
    TrajectoryRecorder(RunView& inner, const World& world, const RunState& run, std::ostream& out);

    int SelectedItem(Choice group) const override { return inner_.SelectedItem(group); }
    bool PauseTicked() const override { return inner_.PauseTicked(); }
    void ShowPlacement(int walker) override { inner_.ShowPlacement(walker); }
    void ShowStep(int step) override;
    void AppendLog(std::string_view line) override { inner_.AppendLog(line); }
    void PaintB() override { inner_.PaintB(); }
    void DrawInitialPositions() override;
    void DrawPosition(int crowd, int walker) override { inner_.DrawPosition(crowd, walker); }
    void EraseWalker(int crowd, int walker) override { inner_.EraseWalker(crowd, walker); }
    void RedrawWalls() override;
    void Confirm(std::string_view text) override { inner_.Confirm(text); }
    void StepDone(const RunState& run, const World& world) override { inner_.StepDone(run, world); }

  private:
    void WriteRows(int step);

    RunView& inner_;
    const World& world_;
    const RunState& run_;
    std::ostream& out_;
    int step_ = 0;
};

}  // namespace walkflow
