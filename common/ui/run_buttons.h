#pragma once

#include <QObject>

class QPushButton;
class QWidget;

namespace common::ui {

/// The plot pane's buttons that steer the run: "Pause" / "Continue" and "Stop run" (during a
/// run), "Step" (before a run or while paused: one more round or step, then pause), and those
/// that open the window's other views in its place or beside it: "Settings", "Enlarge map..."
/// and "Sweep..." (outside a run). They run nothing themselves: they say what was clicked, and
/// the form (SimulationForm, through its RunController) drives the run.
class RunButtons : public QObject {
    Q_OBJECT

  public:
    /// The buttons, made in `box`.
    explicit RunButtons(QWidget* box);

    /// During a run Pause and Stop run take clicks, outside one Sweep...; Step outside a run or
    /// while paused. A run starts unpaused.
    void SetRunning(bool running);
    bool Running() const { return running_; }
    bool Paused() const { return paused_; }
    /// Shows the running run as paused or going on (Pause / Continue), as the form has held or
    /// released it (Step); emits nothing. Returns whether that changed what the buttons show.
    bool ShowPaused(bool paused);

    QPushButton* PauseButton() const { return pause_; }
    QPushButton* StopButton() const { return stop_; }
    QPushButton* StepButton() const { return step_; }
    QPushButton* SettingsButton() const { return settings_; }
    QPushButton* ViewButton() const { return enlarge_; }
    QPushButton* SweepButton() const { return sweep_; }

  signals:
    /// Pause (true) or Continue (false) was clicked.
    void PauseToggled(bool paused);
    void StopClicked();
    /// "Step" (before a run or while paused): one more round or step, then pause.
    void StepClicked();
    /// "Settings": the settings panel in the pane's place.
    void SettingsClicked();
    /// "Enlarge map...": the map viewer.
    void ViewClicked();
    /// "Sweep...": the sweep dialog.
    void SweepClicked();

  private:
    void OnPause();
    void ShowPauseText();
    void UpdateButtons();

    QPushButton* pause_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* step_ = nullptr;
    QPushButton* settings_ = nullptr;
    QPushButton* enlarge_ = nullptr;
    QPushButton* sweep_ = nullptr;
    bool running_ = false;
    bool paused_ = false;
};

}  // namespace common::ui
