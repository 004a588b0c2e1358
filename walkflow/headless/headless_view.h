#pragma once

#include <string_view>
#include <utility>

#include "choices.h"
#include "run/headless_view_base.h"
#include "run_view.h"

namespace walkflow {

/// The RunView of a run without a window: the choices from a record, each log line written to
/// a stream, no drawing, no counters, and the confirmation answered at once without a word in
/// the log; whoever watches the steps (OnStepDone) is told of each.
class HeadlessView : public common::HeadlessViewBase<RunView, Choices, RunState, World> {
  public:
    using HeadlessViewBase::HeadlessViewBase;

    /// `watcher` is called at every StepDone, after the watchers added before it.
    void OnStepDone(Watcher watcher) { AddWatcher(std::move(watcher)); }

    void ShowPlacement(int) override {}
    void ShowStep(int) override {}
    void ClearView() override {}
    void DrawInitialPositions() override {}
    void DrawPosition(int, int) override {}
    void EraseWalker(int, int) override {}
    void RedrawWalls() override {}
    void Confirm(std::string_view) override {}
    void StepDone(const RunState& run, const World& world) override { TellWatchers(run, world); }
};

}  // namespace walkflow
