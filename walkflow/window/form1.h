#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "choices.h"
#include "core/random_source.h"
#include "corridor_view.h"
#include "measures.h"
#include "run_view.h"
#include "ui/simulation_form.h"
#include "world.h"

class QCheckBox;
class QFrame;
class QLabel;

namespace walkflow {

// The crowd window's layout table: places relative to the window's client area, RadioGroup2's
// relative to Panel1.
inline constexpr common::ui::FormPlace kForm1{"Form1", "Form1", {224, 81, 733, 563}};
inline constexpr common::ui::ControlPlace kLabel1{162, 8, 325, 24};
inline constexpr common::ui::ControlPlace kPaintBox1{55, 44, kViewWidth, kViewHeight};
inline constexpr common::ui::ControlPlace kPanel1{525, 6, 154, 500};
inline constexpr common::ui::ControlPlace kRadioGroup2{26, 13, 103, 58};  // within Panel1
inline constexpr common::ui::ControlPlace kRadioGroup1{550, 83, 104, 46};
inline constexpr common::ui::ControlPlace kRadioGroup3{550, 138, 104, 42};
inline constexpr common::ui::ControlPlace kMemo1{528, 190, 145, 174};
inline constexpr common::ui::ControlPlace kEdit2{602, 371, 32, 20};
inline constexpr common::ui::ControlPlace kEdit1{602, 397, 45, 20};
inline constexpr common::ui::ControlPlace kCheckBox1{528, 424, 57, 17};
inline constexpr common::ui::ControlPlace kBitBtn1{597, 422, 75, 25};
inline constexpr common::ui::ControlPlace kBitBtn2{597, 467, 75, 25};
/// Our Speed slider, in the free strip under the panel.
inline constexpr common::ui::ControlPlace kSpeedSlider{528, 514, 145, 22};

/// The plot pane (our addition), right of the layout: the window grows by it.
inline constexpr common::ui::ControlPlace kPlotPane = common::ui::PlotPanePlace(kForm1);

/// The Speed slider's middle position: steps per second.
inline constexpr double kDefaultStepsPerSecond = 25.0;
/// The run pump's unit of work is one walker placed; a step weighs as much as this many
/// placements, so that placing 2 x 200 walkers takes about as long as 20 steps and Edit2 is
/// seen counting them.
inline constexpr int kPlacementsPerStep = 20;

/// The title and its look: bold navy 24 px on the window's ground.
inline constexpr const char* kTitle = "Crowd Behavior Simulation";
inline constexpr int kTitlePixels = 24;

/// The one window of walkflow: the choices, Start and End, the placement and step counters,
/// the run log and the corridor view. A run executes inside Start's click handler; the window
/// is the run's RunView.
class TForm1 : public common::ui::SimulationForm, public RunView {
    Q_OBJECT

    // The program's random source (pinned by --seed) and the program-wide state of the crowds.
    common::RandomSource& random_;
    World world_;
    // The choice groups and the check box, bound to the parameter table.
    common::ui::ChoiceControls<Choices> controls_;

  public:
    /// Builds the window from its layout table with `choices` chosen, and performs FormCreate.
    /// `random` is the program's random source; it must outlive the window.
    explicit TForm1(common::RandomSource& random, const Choices& choices = {});

    /// Start: one whole run with the chosen parameters.
    void BitBtn1Click();

    // RunView
    /// The chosen items' values (choices.h) and "pause".
    Choices Chosen() const override;
    /// Shows the walker's number in Edit2; the placement is paced like the steps.
    void ShowPlacement(int walker) override;
    /// Shows the step number.
    void ShowStep(int step) override;
    void AppendLog(std::string_view line) override;
    /// Sizes the corridor view, clears it and draws the walls (DrawEmptyCorridor); no walker is
    /// drawn.
    void PaintB();
    /// PaintB.
    void ClearView() override;
    void DrawInitialPositions() override;
    void DrawPosition(int crowd, int walker) override;
    void EraseWalker(int crowd, int walker) override;
    void RedrawWalls() override;
    /// The modal confirmation box "Continue ?" with Yes, No and Cancel at screen position
    /// (100, 600); returns when it is answered or closed.
    void Confirm(std::string_view text) override;
    /// The unit of work that the Speed slider paces: the pace and the screen follow whole
    /// steps, so a frame shows the step number with the walkers where that step left them.
    /// Also draws the step's measures on the plot and keeps their row for "Save data...".
    void StepDone(const RunState& run, const World& world) override;

    /// The crowds: the last run's final positions until the next Start.
    const World& Crowds() const { return world_; }
    /// The corridor view's drawing.
    const CorridorView& Corridor() const { return corridor_; }

    QLabel* Label1 = nullptr;
    common::ui::CanvasView* PaintBox1 = nullptr;
    QFrame* Panel1 = nullptr;
    common::ui::ChoiceGroup* RadioGroup2 = nullptr;
    common::ui::ChoiceGroup* RadioGroup1 = nullptr;
    common::ui::ChoiceGroup* RadioGroup3 = nullptr;
    common::ui::RunLog* Memo1 = nullptr;
    common::ui::CounterField* Edit2 = nullptr;
    common::ui::CounterField* Edit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    common::ui::PictureButton* BitBtn1 = nullptr;
    common::ui::PictureButton* BitBtn2 = nullptr;
    common::ui::SpeedSlider* Speed = nullptr;
    common::ui::PlotPane* Plot = nullptr;

    /// What the walker at pixel (x, y) of the corridor is: crowd, number, place, speed.
    QString WalkerText(int x, int y) const;

  private:
    void FormCreate();
    /// The corridor viewer ("Enlarge map..."): the corridor enlarged, its legend, the walkers.
    void AddCorridorViewer();
    /// Keeps each walker's distance walked in the last step (while the viewer shows).
    void KeepSpeeds(const World& world);
    std::vector<std::vector<Position>> lastPositions_;  // by crowd - 1, walker
    std::vector<std::vector<double>> lastStep_;         // by crowd - 1, walker

    std::unique_ptr<MeasuresRecorder> recorder_;  // the running run's, made at its Start
    std::string measuresRows_;  // the last run's measures table, without its header

    // Draws on PaintBox1's canvas, so it is made after PaintBox1.
    CorridorView corridor_;
};

}  // namespace walkflow
