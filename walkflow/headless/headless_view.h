#pragma once

#include <functional>
#include <iosfwd>
#include <vector>

#include "choices.h"
#include "run_view.h"

namespace walkflow {

/// The RunView of a run without a window: the choices from a record, each log line written to
/// a stream, no drawing, no counters, and the confirmation answered at once without a word in
/// the log; whoever watches the steps (OnStepDone) is told of each.
class HeadlessView : public RunView {
  public:
    using StepWatcher = std::function<void(const RunState& run, const World& world)>;

    HeadlessView(const Choices& choices, std::ostream& log) : choices_(choices), log_(log) {}

    /// `watcher` is called at every StepDone, after the watchers added before it.
    void OnStepDone(StepWatcher watcher) { watchers_.push_back(std::move(watcher)); }

    Choices Chosen() const override { return choices_; }
    void ShowPlacement(int) override {}
    void ShowStep(int) override {}
    void AppendLog(std::string_view line) override;
    void ClearView() override {}
    void DrawInitialPositions() override {}
    void DrawPosition(int, int) override {}
    void EraseWalker(int, int) override {}
    void RedrawWalls() override {}
    void Confirm(std::string_view) override {}
    void StepDone(const RunState& run, const World& world) override;

  private:
    Choices choices_;
    std::ostream& log_;
    std::vector<StepWatcher> watchers_;
};

}  // namespace walkflow
