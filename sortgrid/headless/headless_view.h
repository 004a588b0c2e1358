#pragma once

#include <string_view>
#include <utility>

#include "choices.h"
#include "headless_view_base.h"
#include "run_view.h"

namespace sortgrid {

/// The RunView of a run without a window: the choices from a record, each log line written to
/// a stream, counters and drawing ignored; whoever watches the rounds (OnRoundDone) is told
/// of each.
class HeadlessView : public common::HeadlessViewBase<RunView, Choices, RunState, World> {
  public:
    using HeadlessViewBase::HeadlessViewBase;

    /// `watcher` is called at every RoundDone, after the watchers added before it.
    void OnRoundDone(Watcher watcher) { AddWatcher(std::move(watcher)); }

    void ShowRound(int) override {}
    void ShowIteration(int) override {}
    void ClearMap() override {}
    void DrawMap() override {}
    void EraseCell(int, int) override {}
    void DrawResident(int) override {}
    void RoundDone(const RunState& run, const World& world) override { TellWatchers(run, world); }
};

}  // namespace sortgrid
