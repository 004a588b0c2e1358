#include "form1.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

#include "flower_basket_picture.h"
#include "run.h"
#include "run_plot.h"
#include "tables/parameter_values.h"
#include "ui/map_form_looks.h"

namespace normgrid {

namespace {

using common::ui::TextLook;

/// The check boxes' captions: bold navy 13 px like the choice groups', and underlined.
TextLook CheckBoxLook() {
    // The look is a local copy, so underlining it leaves other captions alone.
    TextLook look = common::ui::CaptionLook();
    look.font.setUnderline(true);
    return look;
}

}  // namespace

TForm1::TForm1(common::RandomSource& random, const Choices& choices)
    : MapForm(kForm1, random, choices) {
    StaticText1 = AddText("StaticText1", kStaticText1, "Adjustment Simulation",
                          common::ui::MapFormTitleLook());
    StaticText2 = AddText("StaticText2", kStaticText2, "Model No.1", common::ui::ModelNumberLook());
    MapBox = AddMapBox("MapBox", kMapBox);
    Image1 = AddPicture("Image1", kImage1, FlowerBasketPicture());
    Memo1 = AddMapLog("Memo1", kMemo1, common::ui::RunLog::ScrollBars::kBoth);
    Label2 = AddText("Label2", kLabel2, "Round", common::ui::CounterLabelLook());
    Edit1 = AddRoundCounter("Edit1", kEdit1);
    Label3 = AddText("Label3", kLabel3, "Iteration", common::ui::CounterLabelLook());
    Edit2 = AddIterationCounter("Edit2", kEdit2);
    // The panel first: the choices and buttons made after it lie over it.
    Panel1 = AddPanel("Panel1", kPanel1);
    RadioGroup1 = AddChoiceGroup("RadioGroup1", kRadioGroup1, kRounds, 2, Controls());
    RadioGroup2 = AddChoiceGroup("RadioGroup2", kRadioGroup2, kPmutation, 1, Controls(), Panel1);
    RadioGroup3 = AddChoiceGroup("RadioGroup3", kRadioGroup3, kDimSize, 2, Controls());
    RadioGroup4 = AddChoiceGroup("RadioGroup4", kRadioGroup4, kInitialDist, 1, Controls());
    CheckBox1 = AddCheckBox("CheckBox1", kCheckBox1, kMutation, Controls(), CheckBoxLook());
    CheckBox2 = AddCheckBox("CheckBox2", kCheckBox2, kPunishment, Controls(), CheckBoxLook());
    BitBtn1 = AddStartButton("BitBtn1", kBitBtn1, [this] { BitBtn1Click(); });
    BitBtn2 = AddEndButton("BitBtn2", kBitBtn2);
    Speed = AddSpeedSlider(kSpeedSlider, kDefaultTurnsPerSecond);
    PaceByRounds(kAgents, [](const Choices& c) { return static_cast<double>(c.size) * c.size; });
    Plot = AddMapPlot(kPlotPane, RunPlotSetup(), kMeasures.Header());
    KeepProvenanceOf("normgrid", [this] { return common::ParameterValues(kParameters, Chosen()); });
    SizeGroup = AddChoiceGroup("SizeGroup", kSizeGroup, kSize, 3, Controls());
    NeighbourhoodGroup =
        AddChoiceGroup("NeighbourhoodGroup", kNeighbourhoodGroup, kNeighbourhood, 1, Controls());
    EndBelowLayout(kForm1);
    AddSettingsPanel(kParameters, Controls());
    LiveWhilePaused(kPmutation, kMutation, kPunishment, kMutationRate, kAcceptance, kBeta);
    Plot->Saves().SetGridSource([this] {
        // Every agent: its strategy's code over the world's DimSize positions, and its score.
        QByteArray csv("row,column,strategy,score\n");
        const World& world = Model();
        for (int row = 1; row <= world.Side(); ++row) {
            for (int column = 1; column <= world.Side(); ++column) {
                csv += QByteArray::number(row) + ',' + QByteArray::number(column) + ',' +
                       QByteArray::number(StrategyCode(world, row, column)) + ',' +
                       QByteArray::number(world.scores.at(row, column)) + '\n';
            }
        }
        return csv;
    });
    AddMapViewer(
        QStringLiteral("Adjustment Simulation: the strategy map"), [this] { return MapLegend(); },
        [this](int row, int column) { return CellText(row, column); });
    RedrawWhenTheWorldChanges([](const Choices& a, const Choices& b) {
        return a.size == b.size && a.neighbourhood == b.neighbourhood &&
               a.initialDist == b.initialDist && a.dimSize == b.dimSize;
    });
    FormCreate();
}

std::vector<common::ui::LegendEntry> TForm1::MapLegend() const {
    using common::ui::ToQColor;
    std::vector<common::ui::LegendEntry> legend;
    const int dimSize = Model().dimSize;
    if (dimSize == 2 || dimSize == 4) {
        const int codes = 1 << dimSize;
        for (int code = 0; code < codes; ++code) {
            const QString bits = QStringLiteral("%1").arg(code, dimSize, 2, QLatin1Char('0'));
            const common::Colour colour = dimSize == 2
                                              ? kPatternColours4[static_cast<std::size_t>(code)]
                                              : kPatternColours16[static_cast<std::size_t>(code)];
            legend.push_back({ToQColor(colour), QStringLiteral("strategy ") + bits});
        }
        return legend;
    }
    const char* prototypes[] = {"P1: all ones", "P2: all zeros", "P3: ones in the first half",
                                "P4: ones in the second half"};
    for (std::size_t k = 0; k < kPrototypeColours.size(); ++k)
        legend.push_back({ToQColor(kPrototypeColours[k]), QString::fromUtf8(prototypes[k])});
    legend.push_back({ToQColor(kUnmatchedColour), QStringLiteral("near no prototype")});
    return legend;
}

QString TForm1::CellText(int row, int column) const {
    const World& world = Model();
    const StrategyBits strategy = PositionsOf(world, row, column);
    QString bits;
    for (int position = 1; position <= world.dimSize; ++position)
        bits += strategy[position] != 0 ? QLatin1Char('1') : QLatin1Char('0');
    return QStringLiteral("Agent (%1, %2): strategy %3 (code %4); score %5")
        .arg(row)
        .arg(column)
        .arg(bits)
        .arg(StrategyCode(world, row, column))
        .arg(world.scores.at(row, column));
}

void TForm1::FormCreate() {
    DrawFreshMap();
}

void TForm1::FreshWorld(common::RandomSource& random) {
    DefaultValues(*world_, random, *this);
}

void TForm1::BitBtn1Click() {
    RunFromStart([this] { RunSimulation(*world_, random_, *this); });
}

void TForm1::TurnDone() {
    Tick();
}

void TForm1::StrategyMap() {
    Map().ClearMap();
    drawn_.assign(drawn_.size(), kNothingDrawn);
}

void TForm1::ClearMap() {
    StrategyMap();
}

void TForm1::DrawMap() {
    MapForm::DrawMap();
    // What the map shows now: every cell in its strategy's colour.
    const World& world = Model();
    const int side = world.Side();
    drawn_.resize(static_cast<std::size_t>(side) * side);
    for (int row = 1; row <= side; ++row)
        for (int column = 1; column <= side; ++column)
            drawn_[DrawnIndex(row, column)] = world.packedStrategies.at(row, column);
}

void TForm1::DrawCell(int row, int column) {
    // A turn that kept the agent's strategy leaves its colour as the map shows it: the colour
    // follows from the strategy alone (and the run's fixed prototypes), so only a changed
    // strategy is drawn again. Most turns keep theirs.
    const PackedStrategy now = Model().packedStrategies.at(row, column);
    const std::size_t index = DrawnIndex(row, column);
    if (index < drawn_.size()) {
        if (drawn_[index] == now) return;
        drawn_[index] = now;
    }
    Map().DrawCell(row, column);
}

// kMeasures supplies both the plot's header in the constructor and the measures plotted here,
// which keeps the two in step.
void TForm1::RoundDone(const RunState& run, const World& world) {
    PlotRound(kMeasures, MeasureRound(run, world));
}

}  // namespace normgrid
