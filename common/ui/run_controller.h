#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "ui/run_pump.h"

class QAbstractButton;
class QWidget;

namespace common::ui {

class ConfirmBox;
class CounterField;
class PlotPane;
class RunLog;
class RunProvenance;
class SpeedSlider;

/// What drives a window's runs: a run (the whole simulation, inside Start's click handler) goes
/// with the run pump, its inputs locked, the plot pane following; Pause holds it, Step lets it
/// go on to the end of a round (step), Stop run stops it and End ends it, and the Speed slider
/// paces it. The provenance hears where each run starts and ends.
class RunController {
  public:
    /// The runs of `window` (its focus, and closing it when the user ended a run): `inputs` are
    /// the controls that take no input during a run (the layout's list, read at each run),
    /// `refresh` puts the latest drawing, counters and log lines on the screen, `confirm` is
    /// closed when a run is ended or stopped and `provenance` follows the runs.
    RunController(QWidget& window, const std::vector<QWidget*>& inputs,
                  std::function<void()> refresh, ConfirmBox& confirm, RunProvenance& provenance);
    RunController(const RunController&) = delete;
    RunController& operator=(const RunController&) = delete;

    /// Whether a run is going on (inside RunGuarded).
    bool Running() const { return pump_.Running(); }
    RunPump& Pump() { return pump_; }
    /// One unit of work done: see RunPump::Tick.
    void Tick(int units = 1) { pump_.Tick(units); }

    /// Runs `run` with the run pump: inputs locked for its duration, the plot pane cleared and
    /// running, the screen refreshed at the end. When the user ends the run (RunAborted),
    /// closes the window once `run` has unwound; when the user stops it (RunStopped), or the
    /// window is kept open, notes the stop in the plot pane's run log. Returns whether the run
    /// ran to its end.
    bool RunGuarded(const std::function<void()>& run);
    /// End's click: closes the window; during a run, ends the run and then closes.
    void End();
    /// Ends the running run as soon as it reaches the pump, and closes the confirmation box.
    void RequestEnd();
    /// Stops the running run as soon as it reaches the pump, and closes the confirmation box.
    void RequestStop();
    /// Step's click: before a run, clicks `start` (when it takes clicks) for a run that pauses
    /// after its first round (step); while paused, lets the run go on to the end of the round
    /// (step) it is in, or of the next one when it was held at a round's end, and pause there
    /// again.
    void Step(QAbstractButton* start);
    /// Holds the running run (true) or lets it go on, with the plot pane's Pause / Continue
    /// and the settings that a paused run takes following.
    void SetHeld(bool held);
    /// The end of round (step) `position` (0: the run's set-up): holds the run there when Step
    /// asked for it, after the set-up.
    void RoundBoundary(std::int64_t position);
    /// Makes `widget` take input while the run is paused, though it is locked for the run
    /// otherwise.
    void KeepLiveWhilePaused(QWidget* widget);
    /// Whether the run has been paused since the last call (the live settings may have changed
    /// only then); clears the mark.
    bool TakePausedMark();
    /// The confirmation box for `text`, over the screen as it is now (the plot's numbers too,
    /// however lately the plot was redrawn): the run waits for the answer with its inputs
    /// locked; End or closing the window ends the run (RunAborted out of here).
    void Confirm(std::string_view text);

    /// The plot pane that follows the runs: cleared at each start, running, paused; a stopped
    /// run's line "Stopped at <unit> <position's number>" goes to `stopLog`.
    void FollowPlotPane(PlotPane& pane, RunLog& stopLog, CounterField& position);
    /// The run log that gets the stop line, once there is a plot pane; or nullptr.
    RunLog* StopLog() const { return stopLog_; }
    /// The number of the round or step that the run has reached (the plot pane's counter).
    std::int64_t ReachedPosition() const;

    /// The Speed slider, whose rate paces the runs from now on, live during a run.
    void FollowSpeed(SpeedSlider& slider);
    /// Shows the Speed slider's pace in rounds (steps: `unit`) a second, a round of the default
    /// pace's world being `unitsPerRound` units of work.
    void SetSpeedScale(double unitsPerRound, const QString& unit);
    /// The units of work of a round of the world about to run: the pump's rate follows.
    void SetUnitsPerRound(double units);

  private:
    class RunLock;
    void ApplyPace();

    QWidget& window_;
    const std::vector<QWidget*>& inputs_;
    std::function<void()> refresh_;
    ConfirmBox& confirm_;
    RunProvenance& provenance_;
    RunPump pump_;
    PlotPane* plot_ = nullptr;
    RunLog* stopLog_ = nullptr;             // gets the stop line
    CounterField* stopPosition_ = nullptr;  // says where the run stopped
    bool holdAtRoundEnd_ = false;           // Step asked for a pause at the end of the round
    std::vector<QWidget*> liveWhilePaused_;
    bool pausedMark_ = false;  // paused since TakePausedMark last looked
    SpeedSlider* speed_ = nullptr;
    double scaleUnits_ = 0.0;    // units of a round at the slider's scale; 0: no scale
    double currentUnits_ = 0.0;  // units of a round of the world that runs
};

}  // namespace common::ui
