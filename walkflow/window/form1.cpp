#include "form1.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

#include "parameters.h"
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

TForm1::TForm1()
    : SimulationForm(kForm1),
      PaintBox1(AddCanvasView("PaintBox1", kPaintBox1)),
      corridor_(PaintBox1->Canvas(), world_,
                common::ui::ToColour(ThemeColour(SystemColour::kWindow))) {
    Label1 = AddText("Label1", kLabel1, kTitle, TitleLook());
    Panel1 = AddPanel("Panel1", kPanel1);
    RadioGroup2 =
        AddChoiceGroup("RadioGroup2", kRadioGroup2, "Crowd Size", {" 50 x 2", "100 x 2", "200 x 2"},
                       1, kInitialCrowdSizeItem, Panel1);
    RadioGroup1 = AddChoiceGroup("RadioGroup1", kRadioGroup1, "Steps", {" 50", "100", "200", "500"},
                                 2, kInitialStepsItem);
    RadioGroup3 = AddChoiceGroup("RadioGroup3", kRadioGroup3, "Crowd Form", {"One Shot", "Cycle"},
                                 1, kInitialCrowdFormItem);
    Memo1 = AddRunLog("Memo1", kMemo1, common::ui::RunLog::ScrollBars::kVertical);
    Edit2 = AddCounterField("Edit2", kEdit2);
    Edit1 = AddCounterField("Edit1", kEdit1);
    CheckBox1 = AddCheckBox("CheckBox1", kCheckBox1, "pause", kInitialPauseTicked,
                            common::ui::WindowTextLook());
    BitBtn1 = AddStartButton("BitBtn1", kBitBtn1);
    BitBtn2 = AddEndButton("BitBtn2", kBitBtn2);
    Speed = AddSpeedSlider(kSpeedSlider, kDefaultStepsPerSecond);
    Plot = AddPlotPane("PlotPane", kPlotPane, RunPlotSpec(), *Memo1, *Edit1);
    Plot->SetPictureSource([this] { return PaintBox1->Image(); });
    FormCreate();
}

void TForm1::FormCreate() {
    PaintB();
}

void TForm1::BitBtn1Click() {
    RunGuarded([this] { walkflow::BitBtn1Click(world_, random_, *this); });
}

int TForm1::SelectedItem(Choice group) const {
    switch (group) {
        case Choice::Steps:
            return RadioGroup1->ItemIndex();
        case Choice::CrowdSize:
            return RadioGroup2->ItemIndex();
        case Choice::CrowdForm:
            return RadioGroup3->ItemIndex();
    }
    return -1;
}

bool TForm1::PauseTicked() const {
    return CheckBox1->isChecked();
}

void TForm1::ShowPlacement(int walker) {
    ShowCounter(*Edit2, walker);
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
    // The step is complete: the pace and the screen follow whole steps, so a frame shows the
    // step number together with the walkers where that step left them.
    Tick();
}

void TForm1::Confirm(std::string_view text) {
    SimulationForm::Confirm(text);
}

}  // namespace walkflow
