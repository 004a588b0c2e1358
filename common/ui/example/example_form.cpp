#include "ui/example/example_form.h"

#include <QCheckBox>
#include <QFrame>
#include <QPainter>

namespace common::ui::example {

namespace {

// Ten cells of 20 pixels span the 200-pixel side of kMap exactly.
constexpr int kCellSide = 20;
constexpr std::array<Colour, 4> kRoundColours{colours::kRed, colours::kLime, colours::kBlue,
                                              colours::kYellow};

}  // namespace

ExampleForm::ExampleForm() : SimulationForm(kForm) {
    TextLook title{HeavyFont(16), ToQColor(colours::kNavy),
                   ThemeColour(SystemColour::kTooltipBackground)};
    AddText("Title", kTitle, "Window layer example", title);
    mapBox = AddCanvasView("Map", kMap);
    panel = AddPanel("Panel", kPanel);
    // The panel is passed as the parent, so it has to be created first, and kRoundsGroup is
    // measured from the panel's corner.
    roundsGroup = AddChoiceGroup("RoundsGroup", kRoundsGroup, "Rounds", {"2", " 5", "50", "500"}, 2,
                                 1, panel);
    pauseBox = AddCheckBox("PauseBox", kPauseBox, "pause", false);
    startButton = AddStartButton("StartButton", kStartButton, [this] { StartClick(); });
    endButton = AddEndButton("EndButton", kEndButton);
    AddText("RoundLabel", kRoundLabel, "Round", CounterLabelLook());
    roundCounter = AddCounterField("RoundCounter", kRoundCounter);
    AddText("CellLabel", kCellLabel, "Cell", CounterLabelLook());
    cellCounter = AddCounterField("CellCounter", kCellCounter);
    AddPicture("Picture", kPicture, ExamplePicture());
    runLog = AddRunLog("RunLog", kRunLog, RunLog::ScrollBars::kVertical);
    Speed = AddSpeedSlider(kSpeedSlider, kDefaultVisitsPerSecond);
    // Comes after the controls are made, because ClearMap draws through mapBox.
    FormCreate();
}

void ExampleForm::FormCreate() {
    ClearMap();
}

void ExampleForm::StartClick() {
    RunGuarded([this] { RunExample(*this); });
}

int ExampleForm::RoundsItem() const {
    return roundsGroup->ItemIndex();
}

bool ExampleForm::PauseTicked() const {
    return pauseBox->isChecked();
}

void ExampleForm::ShowRound(int round) {
    ShowCounter(*roundCounter, round);
}

void ExampleForm::ShowCell(int cell) {
    ShowCounter(*cellCounter, cell);
    Tick();  // one visit: the unit of work that the Speed slider paces
}

void ExampleForm::AppendLog(std::string_view line) {
    // The qualified name is needed: this class's own AppendLog hides the base's two-argument one.
    SimulationForm::AppendLog(*runLog, line);
}

void ExampleForm::ClearMap() {
    common::Canvas& canvas = mapBox->Canvas();
    canvas.SetBrush(colours::kBlack);
    canvas.Fill();
}

void ExampleForm::DrawCell(int cell, int round) {
    // Cells are counted from 1, row by row: cell 25 gives x = 24 % 10 * 20 = 80 and y = 24 / 10 *
    // 20 = 40.
    const int x = (cell - 1) % kCellsPerSide * kCellSide;
    const int y = (cell - 1) / kCellsPerSide * kCellSide;
    common::Canvas& canvas = mapBox->Canvas();
    canvas.SetPen(colours::kBlack);
    // The colours repeat every four rounds: round 1 takes kLime, round 3 kYellow and round 4 kRed
    // again.
    canvas.SetBrush(kRoundColours[static_cast<std::size_t>(round) % kRoundColours.size()]);
    canvas.Ellipse(x, y, x + kCellSide, y + kCellSide);
}

void ExampleForm::Confirm(std::string_view text) {
    // Without the qualifier this would call itself without end.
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
