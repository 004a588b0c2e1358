#pragma once

#include <functional>
#include <ostream>
#include <vector>

#include "choices.h"
#include "run_view.h"

namespace normgrid {

/// The RunView of a run without a window: the choices from a record, each log line written to
/// a stream, counters and drawing ignored; whoever watches the rounds (OnRoundDone) is told
/// of each.
class HeadlessView : public RunView {
  public:
    using RoundWatcher = std::function<void(const RunState& run, const World& world)>;

    HeadlessView(const Choices& choices, std::ostream& log) : choices_(choices), log_(log) {}

    /// `watcher` is called at every RoundDone, after the watchers added before it.
    void OnRoundDone(RoundWatcher watcher) { watchers_.push_back(std::move(watcher)); }

    Choices Chosen() const override { return choices_; }
    void ShowRound(int) override {}
    void ShowIteration(int) override {}
    void AppendLog(std::string_view line) override;
    void StrategyMap() override {}
    void DrawMap() override {}
    void DrawCell(int, int) override {}
    void RoundDone(const RunState& run, const World& world) override;

  private:
    Choices choices_;
    std::ostream& log_;
    std::vector<RoundWatcher> watchers_;
};

}  // namespace normgrid
