#include "form1.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

#include "parameter_values.h"
#include "run.h"
#include "run_plot.h"

namespace walkflow {

namespace {

using common::ui::SystemColour;
using common::ui::ThemeColour;

common::ui::TextLook TitleLook() {
    return {common::ui::GothicFont(kTitlePixels, true),
            common::ui::ToQColor(common::colours::kNavy),
            std::nullopt};  // no ground of its own: the window shows through
}

}  // namespace

TForm1::TForm1(common::RandomSource& random, const Choices& choices)
    : SimulationForm(kForm1),
      random_(random),
      controls_(choices),
      PaintBox1(AddCanvasView("PaintBox1", kPaintBox1)),
      corridor_(PaintBox1->Canvas(), world_,
                common::ui::ToColour(ThemeColour(SystemColour::kWindow))) {
    Label1 = AddText("Label1", kLabel1, kTitle, TitleLook());
    Panel1 = AddPanel("Panel1", kPanel1);
    RadioGroup2 = AddChoiceGroup("RadioGroup2", kRadioGroup2, kCrowdSize, 1, controls_, Panel1);
    RadioGroup1 = AddChoiceGroup("RadioGroup1", kRadioGroup1, kSteps, 2, controls_);
    RadioGroup3 = AddChoiceGroup("RadioGroup3", kRadioGroup3, kCrowdForm, 1, controls_);
    Memo1 = AddRunLog("Memo1", kMemo1, common::ui::RunLog::ScrollBars::kVertical);
    Edit2 = AddCounterField("Edit2", kEdit2);
    Edit1 = AddCounterField("Edit1", kEdit1);
    CheckBox1 =
        AddCheckBox("CheckBox1", kCheckBox1, kPause, controls_, common::ui::WindowTextLook());
    BitBtn1 = AddStartButton("BitBtn1", kBitBtn1, [this] { BitBtn1Click(); });
    BitBtn2 = AddEndButton("BitBtn2", kBitBtn2);
    Speed = AddSpeedSlider(kSpeedSlider, kDefaultStepsPerSecond * kPlacementsPerStep);
    SetSpeedScale(kPlacementsPerStep, QStringLiteral("steps"));
    Plot = AddPlotPane("PlotPane", kPlotPane, RunPlotSetup(), *Memo1, *Edit1);
    Plot->SetPictureSource([this] { return PaintBox1->Image(); });
    Plot->SetMovieSource([this]() -> const common::Canvas& { return PaintBox1->Canvas(); },
                         kMovieFps);
    Plot->SetDataSource(
        [this] { return common::ui::MeasuresTable(kMeasures.Header(), measuresRows_); });
    AddSettingsPanel(kParameters, controls_);
    KeepRecordOf("walkflow", [this] { return common::ParameterValues(kParameters, Chosen()); });
    FormCreate();
}

void TForm1::FormCreate() {
    PaintB();
}

void TForm1::BitBtn1Click() {
    measuresRows_.clear();
    recorder_ = std::make_unique<MeasuresRecorder>();
    RunGuarded([this] { RunSimulation(world_, random_, *this); });
}

Choices TForm1::Chosen() const {
    return controls_.Shown();
}

void TForm1::ShowPlacement(int walker) {
    ShowCounter(*Edit2, walker);
    Tick();
}

void TForm1::ShowStep(int step) {
    ShowCounter(*Edit1, step);
}

void TForm1::AppendLog(std::string_view line) {
    SimulationForm::AppendLog(*Memo1, line);
}

void TForm1::PaintB() {
    corridor_.PaintB();
}

void TForm1::ClearView() {
    PaintB();
}

void TForm1::DrawInitialPositions() {
    corridor_.DrawInitialPositions();
}

void TForm1::DrawPosition(int crowd, int walker) {
    corridor_.DrawPosition(crowd, walker);
}

void TForm1::EraseWalker(int crowd, int walker) {
    corridor_.EraseWalker(crowd, walker);
}

void TForm1::RedrawWalls() {
    corridor_.RedrawWalls();
}

void TForm1::Confirm(std::string_view text) {
    SimulationForm::Confirm(text);
}

void TForm1::StepDone(const RunState& run, const World& world) {
    const StepMeasures row = recorder_->Measure(run, world);
    kMeasures.AppendRow(measuresRows_, row);
    Plot->Append(row.step, kMeasures.Values(row));
    // The start positions are no step of their own: the pace counts the steps walked.
    if (run.stepCounter > 0) Tick(kPlacementsPerStep);
    RoundBoundary(run.stepCounter);
}

}  // namespace walkflow
