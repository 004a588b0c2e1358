#include "form1.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

#include "flower_basket_picture.h"
#include "run.h"
#include "run_plot.h"
#include "ui/map_form_looks.h"

namespace normgrid {

namespace {

using common::ui::TextLook;

/// The check boxes' captions: bold navy 13 px like the choice groups', and underlined.
TextLook CheckBoxLook() {
    TextLook look = common::ui::CaptionLook();
    look.font.setUnderline(true);
    return look;
}

}  // namespace

TForm1::TForm1(common::RandomSource& random, const Choices& choices)
    : SimulationForm(kForm1), random_(random), world_(std::make_unique<World>()) {
    StaticText1 = AddText("StaticText1", kStaticText1, "Adjustment Simulation",
                          common::ui::MapFormTitleLook());
    StaticText2 = AddText("StaticText2", kStaticText2, "Model No.1", common::ui::ModelNumberLook());
    MapBox = AddCanvasView("MapBox", kMapBox);
    map_.emplace(MapBox->Canvas(), *world_);
    Image1 = AddPicture("Image1", kImage1, FlowerBasketPicture());
    Memo1 = AddRunLog("Memo1", kMemo1, common::ui::RunLog::ScrollBars::kBoth);
    Label2 = AddText("Label2", kLabel2, "Round", common::ui::CounterLabelLook());
    Edit1 = AddCounterField("Edit1", kEdit1);
    Label3 = AddText("Label3", kLabel3, "Iteration", common::ui::CounterLabelLook());
    Edit2 = AddCounterField("Edit2", kEdit2);
    // The panel first: the choices and buttons made after it lie over it.
    Panel1 = AddPanel("Panel1", kPanel1);
    RadioGroup1 = AddChoiceGroup("RadioGroup1", kRadioGroup1, kRoundsChoice, 2, choices.rounds);
    RadioGroup2 =
        AddChoiceGroup("RadioGroup2", kRadioGroup2, kPmutationChoice, 1, choices.pmutation, Panel1);
    RadioGroup3 = AddChoiceGroup("RadioGroup3", kRadioGroup3, kDimSizeChoice, 2, choices.dimSize);
    RadioGroup4 =
        AddChoiceGroup("RadioGroup4", kRadioGroup4, kInitialDistChoice, 1, choices.initialDist);
    CheckBox1 = AddCheckBox("CheckBox1", kCheckBox1, common::ui::ToQString(kMutationSwitch.caption),
                            choices.mutation, CheckBoxLook());
    CheckBox2 =
        AddCheckBox("CheckBox2", kCheckBox2, common::ui::ToQString(kPunishmentSwitch.caption),
                    choices.punishment, CheckBoxLook());
    BitBtn1 = AddStartButton("BitBtn1", kBitBtn1);
    BitBtn2 = AddEndButton("BitBtn2", kBitBtn2);
    Speed = AddSpeedSlider(kSpeedSlider, kDefaultTurnsPerSecond);
    Plot = AddPlotPane("PlotPane", kPlotPane, RunPlotSetup(), *Memo1, *Edit1);
    Plot->SetPictureSource([this] { return MapBox->Image(); });
    Plot->SetDataSource(
        [this] { return common::ui::MeasuresTable(kMeasuresHeader, measuresRows_); });
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    PaintB1();
}

void TForm1::PaintB1() {
    common::Canvas& canvas = MapBox->Canvas();
    canvas.SetSize(kMapWidth, kMapHeight);
    canvas.SetBrush(common::colours::kBlack);
    canvas.Fill();
    DefaultValues(*world_, random_, *this);
    StrategyMap();
    DrawMap();
    RefreshScreen();
}

void TForm1::BitBtn1Click() {
    measuresRows_.clear();
    runChoices_ = ShownChoices();
    struct Forget {
        std::optional<Choices>& choices;
        ~Forget() { choices.reset(); }
    } forget{runChoices_};
    RunGuarded([this] { RunSimulation(*world_, random_, *this); });
}

Choices TForm1::Chosen() const {
    return runChoices_ ? *runChoices_ : ShownChoices();
}

Choices TForm1::ShownChoices() const {
    using common::ui::ChosenValue;
    const Choices initial;
    return {.rounds = ChosenValue(*RadioGroup1, kRoundsChoice, initial.rounds),
            .pmutation = ChosenValue(*RadioGroup2, kPmutationChoice, initial.pmutation),
            .dimSize = ChosenValue(*RadioGroup3, kDimSizeChoice, initial.dimSize),
            .initialDist = ChosenValue(*RadioGroup4, kInitialDistChoice, initial.initialDist),
            .mutation = CheckBox1->isChecked(),
            .punishment = CheckBox2->isChecked()};
}

void TForm1::ShowRound(int round) {
    ShowCounter(*Edit1, round);
}

void TForm1::ShowIteration(int iteration) {
    ShowCounter(*Edit2, iteration);
}

void TForm1::TurnDone() {
    Tick();
}

void TForm1::AppendLog(std::string_view line) {
    SimulationForm::AppendLog(*Memo1, line);
}

void TForm1::StrategyMap() {
    map_->StrategyMap();
}

void TForm1::DrawMap() {
    map_->DrawMap();
}

void TForm1::DrawCell(int row, int column) {
    map_->DrawCell(row, column);
}

void TForm1::RoundDone(const RunState& run, const World& world) {
    const RoundMeasures row = MeasureRound(run, world);
    AppendMeasuresRow(measuresRows_, row);
    Plot->Append(row.round, PlotValues(row));
}

}  // namespace normgrid
