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
//      plot->SetPictureSource([this] { return map->Image(); });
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

#include "tables/choice_table.h"
#include "ui/canvas_view.h"
#include "ui/choice_controls.h"
#include "ui/choice_group.h"
#include "ui/counter_field.h"
#include "core/random_source.h"
#include "io/record.h"
#include "ui/layout.h"
#include "ui/looks.h"
#include "ui/map_viewer.h"
#include "ui/picture_button.h"
#include "ui/plot_pane.h"
#include "ui/run_log.h"
#include "ui/run_pump.h"
#include "ui/settings_panel.h"
#include "ui/speed_slider.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <optional>
#include <utility>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QMessageBox;

class QDialog;

namespace common::ui {

/// UTF-8 text as a QString.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// The objectName of the confirmation box, for tests that answer it.
inline constexpr const char* kConfirmBoxName = "ConfirmBox";
/// Where the confirmation box opens on the screen (its frame's left, top).
inline constexpr int kConfirmBoxLeft = 100;
inline constexpr int kConfirmBoxTop = 600;

/// The objectName of the question asked before the window closes on an unsaved recording.
inline constexpr const char* kQuitBoxName = "QuitBox";

/// The confirmation box that is open at the moment, or nullptr.
QMessageBox* OpenConfirmBox();

/// Makes the window's sweep dialog ("Sweep..."); set by the program's entry, which links the
/// sweep engine (the window layer does not). None: "Sweep..." opens nothing.
void SetSweepDialogMaker(std::function<QDialog*(QWidget* parent)> make);

/// The base of the three programs' windows: a window of fixed layout with a Start button that
/// runs a whole simulation inside its click handler and an End button that closes the window.
/// See the notes at the top of this header.
class SimulationForm : public QWidget {
    Q_OBJECT

  public:
    /// A window with `place`'s caption at its screen position, in the button-face colour and
    /// the window font. Its client area is the outer size less the frame (kFrameWidth,
    /// kFrameHeight), grown as controls are added so that every control shows whole.
    explicit SimulationForm(const FormPlace& place);
    ~SimulationForm() override;

    /// End's click: closes the window; during a run, ends the run and then closes.
    void EndClick();
    // The controls by their roles, for tools that click them or read them (tests, benchmarks).
    /// The Start button (AddStartButton).
    PictureButton* StartButton() const { return startButton_; }
    /// The End button (AddEndButton).
    PictureButton* EndButton() const { return endButton_; }
    /// The counter fields (AddCounterField), in the order they were made.
    const std::vector<CounterField*>& Counters() const { return counters_; }
    /// The run logs (AddRunLog), in the order they were made.
    const std::vector<RunLog*>& RunLogs() const { return logs_; }

    /// The record of a file saved from the plot pane (FILE.json beside it): the program, the
    /// command line it was started with, the parameters of the last run, its seed (SeedEachRun),
    /// when it started and ended, and how: "complete", "stopped" at a round or step (Stop run,
    /// or End kept back by the user), or "paused" at one (saved during a pause). Nothing until
    /// KeepRecordOf names the program.
    std::optional<Record> SaveRecord() const;

    /// Gives every run a seed of its own, so that `--headless --seed S` with the run's choices
    /// repeats it: at each Start `random` (the program's random source, which must outlive the
    /// window) is pinned to the next of `seeds`, and the records of saved files name it.
    void SeedEachRun(RandomSource& random, RunSeeds seeds);

    /// Whether a run is going on (inside RunGuarded).
    bool Running() const { return pump_.Running(); }
    RunPump& Pump() { return pump_; }
    /// Puts the latest drawing, counters and log lines on the screen (the pump does it every
    /// frame).
    void RefreshScreen();

    /// Step's click ("Step" in the plot pane): before a run, starts one that pauses after its
    /// first round (step); while paused, lets the run go on to the end of the round (step) it
    /// is in, or of the next one when it was held at a round's end, and pause there again.
    void StepClick();
    /// The settings panel (AddSettingsPanel), or nullptr.
    SettingsPanel* Settings() const { return settings_; }
    /// Shows the settings panel in the plot pane's place (true) or the plot pane (false).
    void ShowSettings(bool shown);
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

  public:

  protected:
    // Building the layout. Each function makes a control named `name`, places it at `place`
    // within `parent` (the form when nullptr), and returns it; the parent owns it.

    /// Static text or label: `text` in `look`'s font and colours.
    QLabel* AddText(const char* name, ControlPlace place, const QString& text, const TextLook& look,
                    QWidget* parent = nullptr);
    /// A panel with a raised bevel in the scroll-bar colour; place controls within it by
    /// passing it as their parent.
    QFrame* AddPanel(const char* name, ControlPlace place, QWidget* parent = nullptr);
    /// A titled choice group; `itemIndex` is chosen at first. Disabled during a run.
    ChoiceGroup* AddChoiceGroup(const char* name, ControlPlace place, const QString& caption,
                                const QStringList& items, int columns, int itemIndex,
                                QWidget* parent = nullptr);
    /// A choice group from its table: the table's caption and item texts, with the item whose
    /// value is `value` chosen (none when no item has it).
    template <typename T, std::size_t N>
    ChoiceGroup* AddChoiceGroup(const char* name, ControlPlace place,
                                const common::ChoiceTable<T, N>& table, int columns, T value,
                                QWidget* parent = nullptr) {
        QStringList items;
        for (const auto& item : table.items) items << ToQString(item.text);
        return AddChoiceGroup(name, place, ToQString(table.caption), items, columns,
                              table.ItemOf(value), parent);
    }
    /// A choice group for a parameter of the program's table (parameter_table.h): its caption and
    /// item texts, the item of the parameter's value in `controls.Initial()` chosen, and bound
    /// to the parameter in `controls`.
    template <typename Choices, typename Parameter>
    ChoiceGroup* AddChoiceGroup(const char* name, ControlPlace place, const Parameter& parameter,
                                int columns, ChoiceControls<Choices>& controls,
                                QWidget* parent = nullptr) {
        ChoiceGroup* group = AddChoiceGroup(name, place, parameter.window, columns,
                                            controls.Initial().*parameter.field, parent);
        controls.Bind(*group, parameter);
        return group;
    }
    /// A check box for a switch of the program's table: its caption, ticked as the switch's
    /// field in `controls.Initial()`, and bound to the switch in `controls`.
    template <typename Choices>
    QCheckBox* AddCheckBox(const char* name, ControlPlace place,
                           const SwitchParameter<Choices>& parameter,
                           ChoiceControls<Choices>& controls, const TextLook& look = CaptionLook(),
                           QWidget* parent = nullptr) {
        QCheckBox* box = AddCheckBox(name, place, ToQString(parameter.caption),
                                     controls.Initial().*parameter.field, look, parent);
        controls.Bind(*box, parameter);
        return box;
    }
    /// A check box with its caption in `look`'s font and colour. Disabled during a run.
    QCheckBox* AddCheckBox(const char* name, ControlPlace place, const QString& caption,
                           bool checked, const TextLook& look = CaptionLook(),
                           QWidget* parent = nullptr);
    CounterField* AddCounterField(const char* name, ControlPlace place, QWidget* parent = nullptr);
    RunLog* AddRunLog(const char* name, ControlPlace place, RunLog::ScrollBars bars,
                      QWidget* parent = nullptr);
    /// A picture shown centred and unscaled (cut off where larger than the place).
    QLabel* AddPicture(const char* name, ControlPlace place, const QPixmap& picture,
                       QWidget* parent = nullptr);
    /// A world view with a black canvas of the place's size.
    CanvasView* AddCanvasView(const char* name, ControlPlace place, QWidget* parent = nullptr);
    /// "Start" with the green check mark; clicking it calls `start`, the program's run (inside
    /// RunGuarded). Disabled during a run.
    PictureButton* AddStartButton(const char* name, ControlPlace place, std::function<void()> start,
                                  QWidget* parent = nullptr);
    /// "End" with the exit door, the window's default button; clicking it calls EndClick().
    PictureButton* AddEndButton(const char* name, ControlPlace place, QWidget* parent = nullptr);
    /// The Speed slider (named "SpeedSlider"), whose middle position paces the run at
    /// `defaultRate` units of work per second; it sets the pump's rate, live during a run.
    SpeedSlider* AddSpeedSlider(ControlPlace place, double defaultRate, QWidget* parent = nullptr);
    /// Shows the Speed slider's pace in rounds (steps: `unit`) a second, a round of the default
    /// pace's world being `unitsPerRound` units of work; the slider's middle then paces every
    /// world at the same rounds a second (SetUnitsPerRound).
    void SetSpeedScale(double unitsPerRound, const QString& unit);
    /// The units of work of a round of the world about to run: the pump's rate follows, so that
    /// the slider's rounds a second hold for a world of any size.
    void SetUnitsPerRound(double units);
    /// The plot pane (one per form), flushed every frame; the form grows to leave
    /// kPlotPaneMargin right of it. Each Start clears its curves; its
    /// Pause holds the run and Stop run stops it (RunStopped), after which `log` gets the line
    /// "Stopped at <setup.unit> <position's number>".
    PlotPane* AddPlotPane(const char* name, ControlPlace place, PlotSetup setup, RunLog& log,
                          CounterField& position);

    /// The settings panel over the plot pane's place (made after the plot pane and every choice
    /// group and check box of the layout): a number field for each NumberParameter of `table`
    /// (tied to its choice group when there is one: choosing an item puts its value in the
    /// field, a value between the items chooses none), and a list or a check box for each
    /// parameter without a control of the layout. Each control is bound in `controls`, so that
    /// the choices read every value as the controls show it.
    template <typename Choices, typename Table>
    SettingsPanel* AddSettingsPanel(const Table& table, ChoiceControls<Choices>& controls) {
        SettingsPanel* panel = MakeSettingsPanel();
        table.ForEach([&](const auto& parameter) { AddSetting(*panel, parameter, controls); });
        return panel;
    }

    /// Makes `viewer` the form's map viewer ("Enlarge map..."), refreshed every frame.
    void SetViewer(MapViewer* viewer);
    /// Makes `widget` take input while the run is paused (a setting that a run follows from its
    /// next round on), though it is locked for the run otherwise.
    void KeepLiveWhilePaused(QWidget* widget);
    /// The widgets that show `parameter` (its choice group, its check box, its setting).
    template <typename Choices, typename Parameter>
    std::vector<QWidget*> WidgetsOf(const Parameter& parameter,
                                    const ChoiceControls<Choices>& controls) const {
        std::vector<QWidget*> widgets;
        if (QWidget* group = controls.GroupOf(&parameter)) widgets.push_back(group);
        if (QWidget* box = controls.BoxOf(&parameter)) widgets.push_back(box);
        if (settings_ != nullptr) {
            const QString option = ToQString(parameter.option);
            for (const char* kind : {"Field", "List", "Box"})
                if (auto* widget = settings_->findChild<QWidget*>(option + QString::fromUtf8(kind)))
                    widgets.push_back(widget);
        }
        return widgets;
    }
    /// Whether the run has been paused since the last call (the live settings may have changed
    /// only then); clears the mark.
    bool TakePausedMark() {
        const bool paused = pausedMark_;
        pausedMark_ = false;
        return paused;
    }
    /// Notes a change made while the run was paused: `line` in the run log and in the records
    /// of the files saved of this run.
    void NoteChange(const std::string& line);

    /// Called by the window once per round (step) as it ends, `position` its number (0: the
    /// run's set-up): holds the run there when Step asked for it, after the set-up.
    void RoundBoundary(std::int64_t position);

    /// Makes the files saved from the plot pane carry a record: `program` is the program's name,
    /// `parameters` gives the parameters of a run as it starts (CSV column, value), e.g. a
    /// parameter table's Values of the run's choices.
    void KeepRecordOf(std::string program,
                      std::function<std::vector<std::pair<std::string, std::string>>()> parameters);
    /// Makes `widget` take no input during a run (the Add functions do this for choice
    /// groups, check boxes and Start).
    void LockDuringRun(QWidget* widget);
    /// The button that Enter clicks when the focused control does not take Enter itself
    /// (AddEndButton sets End).
    void SetDefaultButton(QPushButton* button);

    // Running.

    /// Runs `run` (the whole simulation) with the run pump: inputs locked for its duration,
    /// the screen refreshed at the end. When the user ends the run (RunAborted), closes the
    /// window once `run` has unwound; when the user stops it (RunStopped), notes the stop in
    /// the plot pane's run log and stays open. Returns whether the run ran to its end.
    bool RunGuarded(const std::function<void()>& run);
    /// One unit of work done: see RunPump::Tick.
    void Tick(int units = 1) { pump_.Tick(units); }
    /// Shows `number` in `field` (on the screen at the next frame; at once outside a run).
    void ShowCounter(CounterField& field, int number);
    /// Appends `line` to `log` (on the screen at the next frame; at once outside a run).
    void AppendLog(RunLog& log, std::string_view line);
    /// The confirmation box: `text` (UTF-8) with Yes, No and Cancel, at screen position
    /// (kConfirmBoxLeft, kConfirmBoxTop). Returns when the user answers or closes it; the
    /// answer is not used. The run waits meanwhile with its inputs locked; paints are served;
    /// End or closing the window ends the run (RunAborted) and the program.
    void Confirm(std::string_view text);

    /// Outside a run, closes only after asking when the plot pane holds a recording not yet
    /// saved; during a run, ends the run first (see RunGuarded).
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    SettingsPanel* MakeSettingsPanel();
    /// Holds the running run (true) or lets it go on, with the plot pane's Pause / Continue
    /// and the settings that a paused run takes following.
    void SetHeld(bool held);
    /// A setting's control in the panel, bound to it (see AddSettingsPanel).
    template <typename Choices, typename T, std::size_t N>
    void AddSetting(SettingsPanel& panel, const NumberParameter<Choices, T, N>& parameter,
                    ChoiceControls<Choices>& controls) {
        const QString option = ToQString(parameter.option);
        const QString caption = parameter.window.caption.empty()
                                    ? option
                                    : ToQString(parameter.window.caption);
        NumberField* field = panel.AddNumber(
            option, caption, static_cast<double>(parameter.range.low),
            static_cast<double>(parameter.range.high), std::is_integral_v<T>,
            static_cast<double>(controls.Initial().*parameter.field));
        LockDuringRun(field);
        controls.BindField(*field, parameter);
        ChoiceGroup* group = controls.GroupOf(&parameter);
        if (group == nullptr) return;
        for (int item = 0; item < group->Count() && item < parameter.window.Count(); ++item) {
            const double value = static_cast<double>(parameter.window.Value(item));
            connect(group->Item(item), &QAbstractButton::toggled, field,
                    [this, field, value](bool on) {
                        if (!on || field->Value() == value) return;
                        field->SetValue(value);
                        emit ChoicesChanged();  // the field, read last, holds the value now
                    });
        }
        connect(field, &NumberField::ValueEdited, group, [group, &parameter](double value) {
            group->SetItemIndex(parameter.window.ItemOf(static_cast<T>(value)));
        });
    }
    template <typename Choices, typename T, std::size_t N>
    void AddSetting(SettingsPanel& panel, const ItemParameter<Choices, T, N>& parameter,
                    ChoiceControls<Choices>& controls) {
        if (controls.GroupOf(&parameter) != nullptr) return;  // its group holds every value
        QStringList items;
        for (const auto& item : parameter.window.items) items << ToQString(item.option);
        const QString option = ToQString(parameter.option);
        QComboBox* list = panel.AddItems(
            option, parameter.window.caption.empty() ? option : ToQString(parameter.window.caption),
            items, parameter.window.ItemOf(controls.Initial().*parameter.field));
        LockDuringRun(list);
        controls.BindList(*list, parameter);
    }
    template <typename Choices>
    void AddSetting(SettingsPanel& panel, const SwitchParameter<Choices>& parameter,
                    ChoiceControls<Choices>& controls) {
        if (controls.HasBox(&parameter)) return;
        QCheckBox* box = panel.AddSwitch(ToQString(parameter.option), ToQString(parameter.caption),
                                         controls.Initial().*parameter.field);
        LockDuringRun(box);
        controls.Bind(*box, parameter);
    }

    /// Asks whether to quit although the recording is not saved; true for yes.
    bool QuitWithoutRecording();
    /// The number of the round or step that the run has reached (the plot pane's counter).
    std::int64_t ReachedPosition() const;
    class RunLock;

    /// Places `widget` and names it; grows the client area to show it when it is the form's.
    void Place(QWidget* widget, const char* name, ControlPlace place);
    QWidget* ParentOr(QWidget* parent) { return parent != nullptr ? parent : this; }
    /// Ends the running run as soon as it reaches the pump, and closes the confirmation box.
    void RequestEnd();
    /// Stops the running run as soon as it reaches the pump, and closes the confirmation box.
    void RequestStop();

    RunPump pump_;
    std::vector<QWidget*> runLocked_;
    std::vector<CounterField*> counters_;
    std::vector<RunLog*> logs_;
    std::vector<CanvasView*> views_;
    PlotPane* plot_ = nullptr;
    RunLog* stopLog_ = nullptr;             // gets the stop line
    CounterField* stopPosition_ = nullptr;  // says where the run stopped
    QPushButton* defaultButton_ = nullptr;
    PictureButton* startButton_ = nullptr;
    PictureButton* endButton_ = nullptr;
    // What the record of a saved file says (KeepRecordOf, RunGuarded).
    std::string recordProgram_;
    std::function<std::vector<std::pair<std::string, std::string>>()> recordParameters_;
    std::vector<std::pair<std::string, std::string>> runParameters_;
    std::string runStarted_;
    std::string runFinished_;
    std::optional<Record::Halt> runHalt_;  // the last run's, when it did not run to its end
    RandomSource* seededRandom_ = nullptr;  // SeedEachRun's
    std::optional<RunSeeds> runSeeds_;
    std::optional<std::uint64_t> runSeed_;  // the last run's
    QMessageBox* confirmBox_ = nullptr;  // while Confirm() waits
    SettingsPanel* settings_ = nullptr;
    bool holdAtRoundEnd_ = false;  // Step asked for a pause at the end of the round
    std::vector<QWidget*> liveWhilePaused_;
    SpeedSlider* speed_ = nullptr;
    MapViewer* viewer_ = nullptr;
    QDialog* sweepDialog_ = nullptr;
    double scaleUnits_ = 0.0;    // units of a round at the slider's scale; 0: no scale
    double currentUnits_ = 0.0;  // units of a round of the world that runs
    void ApplyPace();
    std::vector<std::string> runChanges_;  // made while the last run was paused
    bool pausedMark_ = false;              // paused since TakePausedMark last looked
};

}  // namespace common::ui
