#pragma once
// What the three programs' views of a run without a window share: the choices from a record,
// each log line written to a stream, and the watchers (and the log's writer) told at the end of
// every round or step.

#include <functional>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "core/log_line.h"

namespace common {

/// The shared half of a program's HeadlessView. `View` is the program's RunView (whose
/// Chosen and AppendLog it answers); the program's view adds the counters and drawing it
/// ignores, and calls TellWatchers from its RoundDone or StepDone.
template <typename View, typename Choices, typename RunState, typename World>
class HeadlessViewBase : public View {
  public:
    /// Called with the run and the world at the end of every round (or step).
    using Watcher = std::function<void(const RunState& run, const World& world)>;

    HeadlessViewBase(const Choices& choices, std::ostream& log)
        : choices_(choices), log_(log), logBuffer_(RunLogBuffer::Of(log)) {}

    Choices Chosen() const override { return choices_; }
    void AppendLog(std::string_view line) override { log_ << line << '\n'; }

  protected:
    /// The run's choices, read without a copy.
    const Choices& ChoicesRead() const { return choices_; }
    /// `watcher` is told after the watchers added before it.
    void AddWatcher(Watcher watcher) { watchers_.push_back(std::move(watcher)); }
    /// Also tells the log's RunLogBuffer, when it writes through one, that the round has ended.
    void TellWatchers(const RunState& run, const World& world) const {
        for (const Watcher& watcher : watchers_) watcher(run, world);
        if (logBuffer_ != nullptr) logBuffer_->RoundDone();
    }

  private:
    Choices choices_;
    std::ostream& log_;
    RunLogBuffer* logBuffer_;  // the log's, when it is written as the run goes
    std::vector<Watcher> watchers_;
};

/// The shared half of the grid programs' (normgrid's, sortgrid's) HeadlessView: the "Round"
/// and "Iteration" fields and the whole map's drawing ignored, and the watchers of the rounds
/// told at every RoundDone. The program's view adds the drawing calls of its own map.
template <typename View, typename Choices, typename RunState, typename World>
class RoundsHeadlessView : public HeadlessViewBase<View, Choices, RunState, World> {
    using Base = HeadlessViewBase<View, Choices, RunState, World>;

  public:
    using Base::Base;

    /// `watcher` is called at every RoundDone, after the watchers added before it.
    void OnRoundDone(typename Base::Watcher watcher) { this->AddWatcher(std::move(watcher)); }

    void ShowRound(int) override {}
    void ShowIteration(int) override {}
    void DrawMap() override {}
    void RoundDone(const RunState& run, const World& world) override {
        this->TellWatchers(run, world);
    }
};

/// The grid programs' view of a run without a window that also draws the map as the window
/// draws it, on a picture of its own (--picture, --movie): their plain `View` with the map's
/// black-out and whole drawing done on `Picture`'s drawing. The program's view adds the drawing
/// of its cells.
template <typename View, typename Picture>
class MapDrawingView : public View {
  public:
    template <typename Choices>
    MapDrawingView(const Choices& choices, std::ostream& log, Picture& picture)
        : View(choices, log), picture_(picture) {}

    void ClearMap() override { picture_.Draw().ClearMap(); }
    void DrawMap() override { picture_.Draw().DrawMap(); }

  protected:
    /// The picture's drawing, for the program's own drawing calls.
    auto& Drawing() { return picture_.Draw(); }

  private:
    Picture& picture_;
};

/// Runs `run(view)` on the program's plain `View` made from `choices` and `log`, or, given a
/// `picture`, on its `DrawingView` (a `View`) that also draws on it as the window draws.
template <typename View, typename DrawingView, typename Choices, typename Picture, typename Run>
void RunOnHeadlessView(const Choices& choices, std::ostream& log, Picture* picture, Run run) {
    if (picture != nullptr) {
        DrawingView view(choices, log, *picture);
        run(static_cast<View&>(view));
    } else {
        View view(choices, log);
        run(view);
    }
}

}  // namespace common
