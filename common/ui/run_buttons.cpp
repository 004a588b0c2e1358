#include "ui/run_buttons.h"

#include <QPushButton>
#include <QString>

#include "ui/pane_button.h"

namespace common::ui {

namespace {

constexpr const char* kPauseText = "Pause";
constexpr const char* kContinueText = "Continue";

}  // namespace

RunButtons::RunButtons(QWidget* box) {
    pause_ = MakePaneButton(box, "PauseButton", kPauseText);
    stop_ = MakePaneButton(box, "StopButton", "Stop run");
    step_ = MakePaneButton(box, "StepButton", "Step");
    step_->setToolTip(QStringLiteral("Run one more round (step), then pause"));
    settings_ = MakePaneButton(box, "SettingsButton", "Settings");
    settings_->setToolTip(QStringLiteral("Every value of the run, in place of the plot"));
    sweep_ = MakePaneButton(box, "SweepButton", "Sweep...");
    sweep_->setToolTip(QStringLiteral("Many runs, one or two parameters varied, as --sweep"));
    enlarge_ = MakePaneButton(box, "ViewButton", "Enlarge map...");
    enlarge_->setToolTip(
        QStringLiteral("The map in a window of its own: zoom, full screen, legend"));
    connect(sweep_, &QPushButton::clicked, this, &RunButtons::SweepClicked);
    connect(enlarge_, &QPushButton::clicked, this, &RunButtons::ViewClicked);
    connect(step_, &QPushButton::clicked, this, &RunButtons::StepClicked);
    connect(settings_, &QPushButton::clicked, this, &RunButtons::SettingsClicked);
    connect(pause_, &QPushButton::clicked, this, &RunButtons::OnPause);
    connect(stop_, &QPushButton::clicked, this, &RunButtons::StopClicked);
    SetRunning(false);
}

void RunButtons::SetRunning(bool running) {
    running_ = running;
    paused_ = false;
    ShowPauseText();
    UpdateButtons();
}

bool RunButtons::ShowPaused(bool paused) {
    if (!running_ || paused == paused_) return false;
    paused_ = paused;
    ShowPauseText();
    UpdateButtons();
    return true;
}

void RunButtons::OnPause() {
    paused_ = !paused_;
    ShowPauseText();
    UpdateButtons();
    emit PauseToggled(paused_);
}

void RunButtons::ShowPauseText() {
    pause_->setText(QString::fromUtf8(paused_ ? kContinueText : kPauseText));
}

void RunButtons::UpdateButtons() {
    const bool still = !running_ || paused_;
    pause_->setEnabled(running_);
    stop_->setEnabled(running_);
    step_->setEnabled(still);
    sweep_->setEnabled(!running_);
}

}  // namespace common::ui
