#include "example/example_form.h"

#include <QCheckBox>
#include <QFrame>
#include <QPainter>

namespace common::ui::example {

namespace {

constexpr int kCellSide = 20;
constexpr std::array<Colour, 4> kRoundColours{colours::kRed, colours::kLime, colours::kBlue,
                                              colours::kYellow};

}  // namespace

ExampleForm::ExampleForm() : SimulationForm(kForm1) {
    TextLook title{HeavyFont(16), ToQColor(colours::kNavy),
                   ThemeColour(SystemColour::kTooltipBackground)};
    AddText("StaticText1", kStaticText1, "Window layer example", title);
    MapBox = AddCanvasView("MapBox", kMapBox);
    Panel1 = AddPanel("Panel1", kPanel1);
    RadioGroup1 = AddChoiceGroup("RadioGroup1", kRadioGroup1, "Rounds", {"2", " 5", "50", "500"}, 2,
                                 1, Panel1);
    CheckBox1 = AddCheckBox("CheckBox1", kCheckBox1, "pause", false);
    BitBtn1 = AddStartButton("BitBtn1", kBitBtn1, [this] { BitBtn1Click(); });
    BitBtn2 = AddEndButton("BitBtn2", kBitBtn2);
    AddText("Label2", kLabel2, "Round", CounterLabelLook());
    Edit1 = AddCounterField("Edit1", kEdit1);
    AddText("Label3", kLabel3, "Cell", CounterLabelLook());
    Edit2 = AddCounterField("Edit2", kEdit2);
    AddPicture("Image1", kImage1, ExamplePicture());
    Memo1 = AddRunLog("Memo1", kMemo1, RunLog::ScrollBars::kVertical);
    Speed = AddSpeedSlider(kSpeedSlider, kDefaultVisitsPerSecond);
    FormCreate();
}

void ExampleForm::FormCreate() {
    ClearMap();
}

void ExampleForm::BitBtn1Click() {
    RunGuarded([this] { RunExample(*this); });
}

int ExampleForm::RoundsItem() const {
    return RadioGroup1->ItemIndex();
}

bool ExampleForm::PauseTicked() const {
    return CheckBox1->isChecked();
}

void ExampleForm::ShowRound(int round) {
    ShowCounter(*Edit1, round);
}

void ExampleForm::ShowCell(int cell) {
    ShowCounter(*Edit2, cell);
    Tick();  // one visit: the unit of work that the Speed slider paces
}

void ExampleForm::AppendLog(std::string_view line) {
    SimulationForm::AppendLog(*Memo1, line);
}

void ExampleForm::ClearMap() {
    common::Canvas& canvas = MapBox->Canvas();
    canvas.SetBrush(colours::kBlack);
    canvas.Fill();
}

void ExampleForm::DrawCell(int cell, int round) {
    const int x = (cell - 1) % kCellsPerSide * kCellSide;
    const int y = (cell - 1) / kCellsPerSide * kCellSide;
    common::Canvas& canvas = MapBox->Canvas();
    canvas.SetPen(colours::kBlack);
    canvas.SetBrush(kRoundColours[static_cast<std::size_t>(round) % kRoundColours.size()]);
    canvas.Ellipse(x, y, x + kCellSide, y + kCellSide);
}

void ExampleForm::Confirm(std::string_view text) {
    SimulationForm::Confirm(text);
}

QPixmap ExamplePicture() {
    QPixmap picture(80, 50);
    picture.fill(ToQColor(colours::kAqua));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(colours::kYellow));
    painter.drawEllipse(QPointF(60, 14), 9, 9);
    painter.setBrush(ToQColor(colours::kGreen));
    painter.drawRect(0, 36, 80, 14);
    return picture;
}

}  // namespace common::ui::example
