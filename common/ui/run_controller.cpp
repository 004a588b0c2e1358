#include "ui/run_controller.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <cmath>
#include <optional>
#include <utility>

#include "ui/confirm_box.h"
#include "ui/counter_field.h"
#include "ui/plot_pane.h"
#include "ui/run_log.h"
#include "ui/run_provenance.h"
#include "ui/speed_slider.h"

namespace common::ui {

/// Locks the window's run inputs and starts the pump for one run; undoes both when the run
/// ends, however it ends.
class RunController::RunLock {
  public:
    explicit RunLock(RunController& run) : run_(run) {
        focusBefore_ = run_.window_.focusWidget();
        for (QWidget* widget : run_.inputs_) widget->setEnabled(false);
        if (run_.plot_ != nullptr) {
            run_.plot_->Chart().Clear();
            run_.plot_->SetRunning(true);
        }
        // Disabling the focused control (Start, most often) moves the focus on, to End: note
        // where, so that the focus can go back when the run is over.
        focusDuring_ = run_.window_.focusWidget();
        run_.pump_.Begin();
    }
    ~RunLock() {
        run_.pump_.End();
        for (QWidget* widget : run_.inputs_) widget->setEnabled(true);
        if (run_.plot_ != nullptr) run_.plot_->SetRunning(false);
        // Back to the control that had the focus before the run, unless the user has put it
        // elsewhere meanwhile; left on End, the next Enter would close the program.
        if (focusBefore_ && focusBefore_ != focusDuring_ &&
            run_.window_.focusWidget() == focusDuring_ && focusBefore_->isEnabled()) {
            focusBefore_->setFocus(Qt::OtherFocusReason);
        }
        run_.refresh_();
    }
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

  private:
    RunController& run_;
    QPointer<QWidget> focusBefore_;
    QPointer<QWidget> focusDuring_;
};

RunController::RunController(QWidget& window, const std::vector<QWidget*>& inputs,
                             std::function<void()> refresh, ConfirmBox& confirm,
                             RunProvenance& provenance)
    : window_(window),
      inputs_(inputs),
      refresh_(std::move(refresh)),
      confirm_(confirm),
      provenance_(provenance),
      pump_(refresh_) {}

bool RunController::RunGuarded(const std::function<void()>& run) {
    if (Running()) return false;
    bool aborted = false;
    bool stopped = false;
    provenance_.RunStarts();
    pausedMark_ = false;
    struct ForgetStep {
        bool& hold;
        ~ForgetStep() { hold = false; }
    } forgetStep{holdAtRoundEnd_};
    {
        const RunLock lock(*this);
        try {
            run();
        } catch (const RunAborted&) {
            aborted = true;
        } catch (const RunStopped&) {
            stopped = true;
        }
        // Before the lock goes: the movie recording keeps the provenance of its run as the run
        // ends.
        provenance_.RunEnds(aborted || stopped ? std::optional(ReachedPosition()) : std::nullopt);
    }
    // Ended with End or the close box: the window stays when the user keeps it (an unsaved
    // recording), and then the run counts as stopped.
    if (aborted && !window_.close()) stopped = true;
    if (stopped && stopLog_ != nullptr) {
        const QString line = QStringLiteral("Stopped at %1 %2")
                                 .arg(plot_->Setup().unit)
                                 .arg(stopPosition_->Number());
        stopLog_->Note(line.toStdString());
        stopLog_->Flush();  // the run is over: at once
    }
    return !aborted && !stopped;
}

void RunController::End() {
    if (Running()) {
        RequestEnd();
        return;
    }
    window_.close();
}

void RunController::RequestEnd() {
    pump_.RequestAbort();
    confirm_.Close();
}

void RunController::RequestStop() {
    pump_.RequestStop();
    confirm_.Close();
}

void RunController::Step(QAbstractButton* start) {
    if (!Running()) {
        if (start == nullptr || !start->isEnabled()) return;
        holdAtRoundEnd_ = true;
        start->click();
        return;
    }
    if (!pump_.Paused()) return;
    holdAtRoundEnd_ = true;
    SetHeld(false);
}

void RunController::SetHeld(bool held) {
    if (held) pausedMark_ = true;
    pump_.SetPaused(held);
    if (plot_ != nullptr) plot_->ShowPaused(held);
    for (QWidget* widget : liveWhilePaused_) widget->setEnabled(held || !Running());
}

void RunController::RoundBoundary(std::int64_t position) {
    if (!holdAtRoundEnd_ || !Running() || position < 1) return;
    holdAtRoundEnd_ = false;
    SetHeld(true);
    pump_.Frame();  // held here until Continue, Step, Stop run or End
}

void RunController::KeepLiveWhilePaused(QWidget* widget) {
    liveWhilePaused_.push_back(widget);
}

bool RunController::TakePausedMark() {
    const bool paused = pausedMark_;
    pausedMark_ = false;
    return paused;
}

void RunController::Confirm(std::string_view text) {
    refresh_();
    // The question is about what the screen shows: the plot's numbers too, however lately the
    // plot was redrawn.
    if (plot_ != nullptr) plot_->Chart().FlushNow();
    // The run waits for the answer and the window's run inputs stay locked meanwhile; a run
    // already asked to end or stop does not wait.
    confirm_.Ask(text, !(Running() && (pump_.AbortRequested() || pump_.StopRequested())));
    pump_.Resync();
    pump_.ThrowIfAborted();
}

void RunController::FollowPlotPane(PlotPane& pane, RunLog& stopLog, CounterField& position) {
    plot_ = &pane;
    stopLog_ = &stopLog;
    stopPosition_ = &position;
}

std::int64_t RunController::ReachedPosition() const {
    return stopPosition_ != nullptr ? stopPosition_->Number() : 0;
}

void RunController::FollowSpeed(SpeedSlider& slider) {
    speed_ = &slider;
    ApplyPace();
    QObject::connect(&slider, &SpeedSlider::RateChanged, &window_, [this] { ApplyPace(); });
}

void RunController::SetSpeedScale(double unitsPerRound, const QString& unit) {
    scaleUnits_ = unitsPerRound;
    currentUnits_ = unitsPerRound;
    if (speed_ != nullptr) speed_->SetScale(unitsPerRound, unit);
    ApplyPace();
}

void RunController::SetUnitsPerRound(double units) {
    currentUnits_ = units;
    ApplyPace();
}

void RunController::ApplyPace() {
    if (speed_ == nullptr) return;
    const double rate = speed_->Rate();
    if (scaleUnits_ > 0.0 && currentUnits_ > 0.0 && std::isfinite(rate)) {
        pump_.SetRate(rate / scaleUnits_ * currentUnits_);
        return;
    }
    pump_.SetRate(rate);
}

}  // namespace common::ui
