#include "form1.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

#include <cmath>
#include <vector>

#include "run.h"
#include "run_plot.h"
#include "tables/parameter_values.h"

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
    Plot->Saves().SetPictureSource([this] { return PaintBox1->Image(); });
    Plot->Movie().SetSource([this]() -> const common::Canvas& { return PaintBox1->Canvas(); },
                            kMovieFps);
    Plot->Saves().SetDataSource(
        [this] { return common::ui::MeasuresTable(kMeasures.Header(), measuresRows_); });
    AddSettingsPanel(kParameters, controls_);
    AddCorridorViewer();
    KeepProvenanceOf("walkflow", [this] { return common::ParameterValues(kParameters, Chosen()); });
    FormCreate();
}

void TForm1::AddCorridorViewer() {
    auto* viewer =
        new common::ui::MapViewer(QStringLiteral("Crowd Behavior Simulation: the corridor"), this);
    viewer->SetPicture(
        [this](int zoom) {
            const QImage image = PaintBox1->Image();
            return image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        },
        [this] { return PaintBox1->Image().size(); });
    viewer->SetLegend([] {
        return std::vector<common::ui::LegendEntry>{
            {common::ui::ToQColor(kCrowdColours[0]), QStringLiteral("crowd 1, walking down")},
            {common::ui::ToQColor(kCrowdColours[1]), QStringLiteral("crowd 2, walking up")},
            {common::ui::ToQColor(kWallColour), QStringLiteral("walls")}};
    });
    viewer->SetInspector([this](int x, int y) { return WalkerText(x, y); });
    SetViewer(viewer);
}

QString TForm1::WalkerText(int x, int y) const {
    // The walker whose disc covers the point, the nearest when discs overlap.
    int bestCrowd = 0;
    int bestWalker = 0;
    double best = (kDiscReach + 0.5) * (kDiscReach + 0.5);
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        for (int walker = 1; walker <= world_.crowdSize; ++walker) {
            const Position& at = world_.walkerTable[crowd][walker];
            const double dx = at.x - x;
            const double dy = at.y - y;
            if (dx * dx + dy * dy <= best) {
                best = dx * dx + dy * dy;
                bestCrowd = crowd;
                bestWalker = walker;
            }
        }
    }
    if (bestCrowd == 0) return {};
    const Position& at = world_.walkerTable[bestCrowd][bestWalker];
    const double moved = lastStep_.empty() ? 0.0
                                           : lastStep_[static_cast<std::size_t>(bestCrowd - 1)]
                                                      [static_cast<std::size_t>(bestWalker)];
    return QStringLiteral("Walker %1 of crowd %2 at (%3, %4); speed %5 pixels a step")
        .arg(bestWalker)
        .arg(bestCrowd)
        .arg(at.x, 0, 'f', 1)
        .arg(at.y, 0, 'f', 1)
        .arg(moved, 0, 'f', 2);
}

void TForm1::FormCreate() {
    PaintB();
}

// The old rows and recorder go before the run begins, so no row of an earlier run mixes with the
// new ones.
void TForm1::BitBtn1Click() {
    measuresRows_.clear();
    recorder_ = std::make_unique<MeasuresRecorder>();
    RunGuarded([this] { RunSimulation(world_, random_, *this); });
}

Choices TForm1::Chosen() const {
    return controls_.Shown();
}

// One placement is one unit of pace; a walked step counts as kPlacementsPerStep of them in
// StepDone.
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
    corridor_.DrawEmptyCorridor();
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

void TForm1::KeepSpeeds(const World& world) {
    // Each walker's distance walked in the last step, from the positions one step before.
    const auto walkers = static_cast<std::size_t>(world.crowdSize) + 1;
    if (lastPositions_.size() != kCrowds || lastPositions_[0].size() != walkers) {
        lastPositions_.assign(kCrowds, std::vector<Position>(walkers));
        lastStep_.assign(kCrowds, std::vector<double>(walkers, 0.0));
        for (int crowd = 1; crowd <= kCrowds; ++crowd)
            for (int walker = 1; walker <= world.crowdSize; ++walker)
                lastPositions_[static_cast<std::size_t>(crowd - 1)]
                              [static_cast<std::size_t>(walker)] = world.walkerTable[crowd][walker];
        return;
    }
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        for (int walker = 1; walker <= world.crowdSize; ++walker) {
            Position& last = lastPositions_[static_cast<std::size_t>(crowd - 1)]
                                           [static_cast<std::size_t>(walker)];
            const Position& now = world.walkerTable[crowd][walker];
            lastStep_[static_cast<std::size_t>(crowd - 1)][static_cast<std::size_t>(walker)] =
                std::hypot(now.x - last.x, now.y - last.y);
            last = now;
        }
    }
}

void TForm1::StepDone(const RunState& run, const World& world) {
    if (Viewer() != nullptr && Viewer()->isVisible()) {
        if (run.stepCounter == 0) lastPositions_.clear();
        KeepSpeeds(world);
    }
    const StepMeasures row = recorder_->Measure(run, world);
    kMeasures.AppendRow(measuresRows_, row);
    Plot->Append(row.step, kMeasures.Values(row));
    // The start positions are no step of their own: the pace counts the steps walked.
    if (run.stepCounter > 0) Tick(kPlacementsPerStep);
    RoundBoundary(run.stepCounter);
}

}  // namespace walkflow
