#include "form1.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

#include "relocation.h"
#include "run.h"
#include "run_plot.h"
#include "tables/parameter_values.h"
#include "terrace_picture.h"
#include "ui/map_form_looks.h"

namespace sortgrid {

TForm1::TForm1(common::RandomSource& random, const Choices& choices)
    : MapForm(kForm1, random, choices) {
    StaticText1 = AddText("StaticText1", kStaticText1, "Segregation Simulation",
                          common::ui::MapFormTitleLook());
    StaticText2 = AddText("StaticText2", kStaticText2, "Model No.1", common::ui::ModelNumberLook());
    MapBox = AddMapBox("MapBox", kMapBox);
    Image1 = AddPicture("Image1", kImage1, TerracePicture());
    Memo1 = AddMapLog("Memo1", kMemo1, common::ui::RunLog::ScrollBars::kBoth);
    Label2 = AddText("Label2", kLabel2, "Round", common::ui::CounterLabelLook());
    Edit1 = AddRoundCounter("Edit1", kEdit1);
    Label3 = AddText("Label3", kLabel3, "Iteration", common::ui::CounterLabelLook());
    Edit2 = AddIterationCounter("Edit2", kEdit2);
    // The panel first: the choices and buttons made after it lie over it.
    Panel1 = AddPanel("Panel1", kPanel1);
    RadioGroup1 = AddChoiceGroup("RadioGroup1", kRadioGroup1, kRounds, 2, Controls());
    RadioGroup2 = AddChoiceGroup("RadioGroup2", kRadioGroup2, kMinimum, 1, Controls(), Panel1);
    CheckBox1 = AddCheckBox("CheckBox1", kCheckBox1, kLifeTime, Controls());
    BitBtn1 = AddStartButton("BitBtn1", kBitBtn1, [this] { BitBtn1Click(); });
    BitBtn2 = AddEndButton("BitBtn2", kBitBtn2);
    Speed = AddSpeedSlider(kSpeedSlider, kDefaultVisitsPerSecond);
    PaceByRounds(kResidents,
                 [](const Choices& c) { return static_cast<double>(c.Shape().Residents()); });
    Plot = AddMapPlot(kPlotPane, RunPlotSetup(), kMeasures.Header());
    KeepProvenanceOf("sortgrid", [this] { return common::ParameterValues(kParameters, Chosen()); });
    SizeGroup = AddChoiceGroup("SizeGroup", kSizeGroup, kSize, 3, Controls());
    VacanciesGroup = AddChoiceGroup("VacanciesGroup", kVacanciesGroup, kVacancies, 2, Controls());
    GroupShareGroup =
        AddChoiceGroup("GroupShareGroup", kGroupShareGroup, kGroupShare, 2, Controls());
    NeighbourhoodGroup =
        AddChoiceGroup("NeighbourhoodGroup", kNeighbourhoodGroup, kNeighbourhood, 1, Controls());
    ShareOfGroup = AddChoiceGroup("ShareOfGroup", kShareOfGroup, kLikeShareOf, 1, Controls());
    UntilSettledBox = AddCheckBox("UntilSettledBox", kUntilSettledBox, kUntilSettled, Controls());
    EndBelowLayout(kForm1);
    AddSettingsPanel(kParameters, Controls());
    LiveWhilePaused(kMinimum, kLikeShareOf);
    Plot->Saves().SetGridSource([this] {
        // Every cell: the group of its resident, 0 when vacant, and the resident's lifetime left.
        QByteArray csv("row,column,group,lifetime\n");
        const World& world = Model();
        for (int row = 1; row <= world.Side(); ++row) {
            for (int column = 1; column <= world.Side(); ++column) {
                const int n = world.Grid().at(row, column);
                const Resident* resident = n != 0 ? &world.Residents()[n] : nullptr;
                csv += QByteArray::number(row) + ',' + QByteArray::number(column) + ',' +
                       QByteArray::number(resident != nullptr ? resident->group : 0) + ',' +
                       QByteArray::number(resident != nullptr ? resident->lifetime : 0) + '\n';
            }
        }
        return csv;
    });
    AddMapViewer(QStringLiteral("Segregation Simulation: the map"), MapLegend,
                 [this](int row, int column) { return CellText(row, column); });
    RedrawWhenTheWorldChanges([](const Choices& a, const Choices& b) {
        return a.size == b.size && a.vacancies == b.vacancies && a.groupShare == b.groupShare &&
               a.neighbourhood == b.neighbourhood;
    });
    FormCreate();
}

std::vector<common::ui::LegendEntry> TForm1::MapLegend() {
    using common::ui::ToQColor;
    return {{ToQColor(kGroupColours[1]), QStringLiteral("group 1")},
            {ToQColor(kGroupColours[2]), QStringLiteral("group 2")},
            {ToQColor(kGroupColours[0]), QStringLiteral("vacant cell")}};
}

QString TForm1::CellText(int row, int column) const {
    const World& world = Model();
    const QString cell = QStringLiteral("Cell (%1, %2): ").arg(row).arg(column);
    const int n = world.Grid().at(row, column);
    if (n == 0) return cell + QStringLiteral("vacant");
    const Resident& resident = world.Residents()[n];
    const double minimum = Chosen().minimum;
    return cell + QStringLiteral(
                      "resident %1 of group %2; like share %3, %4 at minimum %5; "
                      "lifetime %6 visits left")
                      .arg(n)
                      .arg(resident.group)
                      .arg(NeighbourShare(world, row, column, resident.group), 0, 'g', 3)
                      .arg(IsContent(world, n, minimum) ? QStringLiteral("content")
                                                        : QStringLiteral("not content"))
                      .arg(minimum)
                      .arg(resident.lifetime);
}

void TForm1::FormCreate() {
    DrawFreshMap();
}

void TForm1::FreshWorld(common::RandomSource& random) {
    world_->DefaultValues(random, Chosen().Shape());
}

void TForm1::BitBtn1Click() {
    // A new recorder for each run, made before the run starts because RoundDone dereferences it
    // unchecked.
    recorder_ = std::make_unique<MeasuresRecorder>();
    RunFromStart([this] { RunSimulation(*world_, random_, *this); });
}

void TForm1::VisitDone() {
    Tick();
}

void TForm1::ClearMap() {
    Map().ClearMap();
}

void TForm1::EraseCell(int row, int column) {
    Map().EraseCell(row, column);
}

void TForm1::DrawResident(int resident) {
    Map().DrawResident(resident);
}

void TForm1::RoundDone(const RunState& run, const World& world) {
    PlotRound(kMeasures, recorder_->Measure(run, world, Chosen().minimum, Chosen().blockSize));
}

}  // namespace sortgrid
