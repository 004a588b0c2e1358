#pragma once

// The window layer: what a program's window is built from.
//
// How a window uses it
// --------------------
// 1. Layout. Keep the layout table as data: one `constexpr ControlPlace` per control
//    (left, top, width, height; relative to the form's client area, or to the panel for a
//    panel's children) and a `FormPlace` with its layout name, caption, screen position and
//    outer size.
//
//      constexpr FormPlace kForm{"Form", "Populace", {227, 60, 623, 610}};
//      constexpr ControlPlace kMap{24, 40, 400, 400};
//      constexpr ControlPlace kMutation{16, 72, 113, 49};  // within the panel
//
// 2. The window derives from SimulationForm and from the program's RunView, and builds its controls
//    in its constructor with the Add... functions, each named after its layout name (the Qt
//    objectName, which tests look up):
//
//      class Window : public common::ui::SimulationForm, public RunView {
//      public:
//          Window() : SimulationForm(kForm) {
//              map = AddCanvasView("Map", kMap);
//              panel = AddPanel("Panel", kPanel);
//              mutation = AddChoiceGroup("Mutation", kMutation, "Pmutation",
//                                        {"0.1", "0.2", "0.5"}, 1, 1, panel);
//              round = AddCounterField("Round", kRound);
//              log = AddRunLog("Log", kLog, RunLog::ScrollBars::kBoth);
//              start = AddStartButton("Start", kStart, [this] { StartClick(); });
//              end = AddEndButton("End", kEnd);  // the default button
//              AddSpeedSlider(kSpeed, 25000.0);  // units of work per second at the default pace
//              FormCreate();
//          }
//
// 3. RunView operations. Draw on the view's Canvas (`map->Canvas()`), show counters with
//    ShowCounter, append log lines with AppendLog, and call Tick() exactly once per unit of
//    work (the unit whose pace the Speed slider sets), e.g. in the operation the model calls
//    once per agent turn:
//
//      void TurnDone() override { Tick(); }  // the model calls it after every agent turn
//      void DrawCell(int r, int c) override { drawing_.DrawCell(map->Canvas(), r, c); }
//      void AppendLog(std::string_view line) override { SimulationForm::AppendLog(*log, line); }
//      void Confirm(std::string_view text) override { SimulationForm::Confirm(text); }
//
//    Drawing, counters and log lines reach the screen at the pump's next frame; nothing else
//    is needed.
//
// 4. Start and End. Start's handler (StartClick here) runs the model inside RunGuarded, which greys
//    Start, the choice groups and the check boxes for the run, keeps End, the close box and
//    the Speed slider live, and closes the window when the user ended the run:
//
//      void StartClick() { RunGuarded([&] { RunSimulation(*world_, random_, *this); }); }
//
//    End (EndClick) is provided: it closes the window, or during a run ends the run (the
//    pump throws RunAborted out of the next Tick, RunGuarded catches it) and then closes.
//    Never catch RunAborted elsewhere.
//
// 5. The plot pane (optional), beside the fixed layout: the run's measures as curves and
//    numbers, Pause / Continue, Stop run and the save buttons. Add it after the fixed layout,
//    naming the run log that gets the stop line and the counter that says where the run is:
//
//      plot = AddPlotPane("PlotPane", kPlotPane, setup, *log, *round);
//      plot->Saves().SetPictureSource([this] { return map->Image(); });
//
//    and call plot->Append(round, values) once per round (Start clears the curves). "Stop run"
//    ends the run like End does (the pump throws out of the next Tick) but keeps the window
//    open and appends "Stopped at <unit> <counter>" to the run log.
//
// 6. main: check HasDisplay() (display.h) before making the QApplication, then show the form
//    and run app.exec().
//
// The two map windows (a world drawn on a map box, the counters "Round" and "Iteration", a run log
// and a plot pane) build on MapForm (map_form.h), a SimulationForm that holds what they share.
//
// The form is made of parts, one role each: FormLayout builds the controls at their places (the
// Add functions), RunController drives the runs (Start, Pause, Step, Stop run, End, the pace),
// ConfirmBox asks the model's questions, and RunProvenance is what the saved files record.

#include "core/random_source.h"
#include "io/record.h"
#include "ui/confirm_box.h"
#include "ui/form_layout.h"
#include "ui/map_viewer.h"
#include "ui/run_controller.h"
#include "ui/run_provenance.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QDialog;

namespace common::ui {

/// The objectName of the question asked before the window closes on an unsaved recording.
inline constexpr const char* kQuitBoxName = "QuitBox";

/// Makes the window's sweep dialog ("Sweep..."); set by the program's entry, which links the
/// sweep engine (the window layer does not). None: "Sweep..." opens nothing.
void SetSweepDialogMaker(std::function<QDialog*(QWidget* parent)> make);

/// The base of the three programs' windows: a window of fixed layout with a Start button that
/// runs a whole simulation inside its click handler and an End button that closes the window.
/// See the notes at the top of this header.
class SimulationForm : public QWidget, public FormLayout {
    Q_OBJECT

  public:
    /// A window with `place`'s caption at its screen position, in the button-face colour and
    /// the window font. Its client area is the outer size less the frame (kFrameWidth,
    /// kFrameHeight), grown as controls are added so that every control shows whole.
    explicit SimulationForm(const FormPlace& place);
    ~SimulationForm() override;

    /// End's click: closes the window; during a run, ends the run and then closes.
    void EndClick() { run_.End(); }

    /// The provenance of a file saved from the plot pane now (its record file, FILE.json beside
    /// it): the program, the command line it was started with, the parameters of the last run,
    /// its seed (SeedEachRun), when it started and ended, and how: "complete", "stopped" at a
    /// round or step (Stop run, or End kept back by the user), or "paused" at one (saved during
    /// a pause). Nothing until KeepProvenanceOf names the program.
    std::optional<Record> Provenance() const;

    /// Gives every run a seed of its own, so that `--headless --seed S` with the run's choices
    /// repeats it: at each Start `random` (the program's random source, which must outlive the
    /// window) is pinned to the next of `seeds`, and the saved files' provenance names it.
    void SeedEachRun(RandomSource& random, RunSeeds seeds) {
        provenance_.SeedEachRun(random, seeds);
    }

    /// Whether a run is going on (inside RunGuarded).
    bool Running() const { return run_.Running(); }
    RunPump& Pump() { return run_.Pump(); }
    /// Puts the latest drawing, counters and log lines on the screen (the pump does it every
    /// frame).
    void RefreshScreen();

    /// Step's click ("Step" in the plot pane): before a run, starts one that pauses after its
    /// first round (step); while paused, lets the run go on to the end of the round (step) it
    /// is in, or of the next one when it was held at a round's end, and pause there again.
    void StepClick() { run_.Step(StartButton()); }
    /// The map viewer (SetViewer), or nullptr.
    MapViewer* Viewer() const { return viewer_; }
    /// Opens the map viewer, drawn afresh at the zoom that fits.
    void ShowViewer();
    /// Opens the sweep dialog ("Sweep..."), made at the first call; nullptr when the program
    /// gave no maker for it (SetSweepDialogMaker).
    QDialog* OpenSweepDialog();

  signals:
    /// A choice group, check box or setting changed its value (by the user or the program).
    void ChoicesChanged();

  protected:
    /// Shows the Speed slider's pace in rounds (steps: `unit`) a second, a round of the default
    /// pace's world being `unitsPerRound` units of work; the slider's middle then paces every
    /// world at the same rounds a second (SetUnitsPerRound).
    void SetSpeedScale(double unitsPerRound, const QString& unit) {
        run_.SetSpeedScale(unitsPerRound, unit);
    }
    /// The units of work of a round of the world about to run: the pump's rate follows, so that
    /// the slider's rounds a second hold for a world of any size.
    void SetUnitsPerRound(double units) { run_.SetUnitsPerRound(units); }

    /// Makes `viewer` the form's map viewer ("Enlarge map..."), refreshed every frame.
    void SetViewer(MapViewer* viewer) { viewer_ = viewer; }
    /// Makes `widget` take input while the run is paused (a setting that a run follows from its
    /// next round on), though it is locked for the run otherwise.
    void KeepLiveWhilePaused(QWidget* widget) { run_.KeepLiveWhilePaused(widget); }
    /// Whether the run has been paused since the last call (the live settings may have changed
    /// only then); clears the mark.
    bool TakePausedMark() { return run_.TakePausedMark(); }
    /// Notes a change made while the run was paused: `line` in the run log and in the
    /// provenance of the files saved of this run.
    void NoteChange(const std::string& line);

    /// Called by the window once per round (step) as it ends, `position` its number (0: the
    /// run's set-up): holds the run there when Step asked for it, after the set-up.
    void RoundBoundary(std::int64_t position) { run_.RoundBoundary(position); }

    /// Makes the files saved from the plot pane carry their provenance: `program` is the
    /// program's name, `parameters` gives the parameters of a run as it starts (CSV column,
    /// value), e.g. a parameter table's Values of the run's choices. A movie's caption names
    /// them too.
    void KeepProvenanceOf(std::string program,
                          std::function<RunProvenance::Parameters()> parameters);

    // Running.

    /// Runs `run` (the whole simulation) with the run pump: inputs locked for its duration,
    /// the screen refreshed at the end. When the user ends the run (RunAborted), closes the
    /// window once `run` has unwound; when the user stops it (RunStopped), notes the stop in
    /// the plot pane's run log and stays open. Returns whether the run ran to its end.
    bool RunGuarded(const std::function<void()>& run) { return run_.RunGuarded(run); }
    /// One unit of work done: see RunPump::Tick.
    void Tick(int units = 1) { run_.Tick(units); }
    /// Shows `number` in `field` (on the screen at the next frame; at once outside a run).
    void ShowCounter(CounterField& field, int number);
    /// Appends `line` to `log` (on the screen at the next frame; at once outside a run).
    void AppendLog(RunLog& log, std::string_view line);
    /// The confirmation box (ConfirmBox): `text` (UTF-8) with Yes, No and Cancel, at screen
    /// position (kConfirmBoxLeft, kConfirmBoxTop). Returns when the user answers or closes it;
    /// the answer is not used. The run waits meanwhile with its inputs locked; paints are
    /// served; End or closing the window ends the run (RunAborted) and the program.
    void Confirm(std::string_view text) { run_.Confirm(text); }

    /// Outside a run, closes only after asking when the plot pane holds a movie recording not
    /// yet saved; during a run, ends the run first (see RunGuarded).
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The layout's controls, handed on.
    void ChoicesChangedByControls() override { emit ChoicesChanged(); }
    void EndClicked() override { EndClick(); }
    void SpeedSliderMade(SpeedSlider& slider) override { run_.FollowSpeed(slider); }
    void PlotPaneMade(PlotPane& pane, RunLog& log, CounterField& position) override;

    /// Asks whether to quit although the movie recording is not saved; true for yes.
    bool QuitWithoutRecording();

    ConfirmBox confirm_;
    RunProvenance provenance_;
    RunController run_;
    MapViewer* viewer_ = nullptr;
    QDialog* sweepDialog_ = nullptr;
};

}  // namespace common::ui
