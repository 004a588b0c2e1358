// The sortgrid window on Qt's offscreen platform: its layout, a run started by a click, what a
// paint after the run shows, and the inputs during a run.
#include "form1.h"
#include "app/sweep_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "headless_view.h"
#include "movie/testing/movie_reader.h"
#include "run.h"
#include "sweep_adapter.h"
#include "testing/subprocess.h"
#include "ui/testing/form_checks.h"
#include "ui/testing/map_form_test.h"

namespace sortgrid {
namespace {

using common::Canvas;
using common::ui::SystemColour;
using common::ui::ThemeColour;
using common::ui::ToQColor;
using namespace common::ui::checks;  // the checks the window tests share

// Compares two worlds resident by resident and stops at the first difference. Side and count are
// compared first, so that the loop reads the same numbers from both lists. A false result does not
// say which resident differs.
bool SameResidents(const World& a, const World& b) {
    if (a.Side() != b.Side() || a.ResidentCount() != b.ResidentCount()) return false;
    // Residents are numbered from 1. A 0 in the grid stands for a vacant cell, so entry 0 is no
    // resident and is left out.
    for (int n = 1; n <= a.ResidentCount(); ++n) {
        const Resident& x = a.Residents()[n];
        const Resident& y = b.Residents()[n];
        if (x.group != y.group || x.row != y.row || x.column != y.column ||
            x.lifetime != y.lifetime)
            return false;
    }
    return true;
}

/// The window with a hook into every resident's visit of its run.
using Form1Test = MapFormTest<TForm1>;

TEST_F(Form1Test, ControlsSitWhereTheLayoutTableSays) {
    EXPECT_EQ(form_.windowTitle(), "Populace");
    EXPECT_EQ(form_.pos(), QPoint(227, 60));
    // The layout's client area, grown to the right by the plot pane and down by the world's
    // settings; the Speed slider in free space.
    ASSERT_NO_FATAL_FAILURE(ExpectLayoutBesideThePlotPane(form_, kLayout, kPlotPane, kSpeedSlider));
    // A fatal assertion inside a helper returns from the helper alone. The wrapper ends the test
    // as well, so the check after it does not run on a layout already known to be wrong.
    ASSERT_NO_FATAL_FAILURE(
        ExpectRowBelowTheLayout(form_, kForm1, kLayout, kWorldLayout, kPlotPane));
    EXPECT_EQ(form_.RadioGroup2->geometry().topLeft(), QPoint(128, 16));
}

TEST_F(Form1Test, TextsOpenWithTheirCaptionsFontsAndColours) {
    const QColor navy = ToQColor(common::colours::kNavy);
    // System colours are looked up when the test runs, so these expectations follow the current
    // theme, while navy and white are fixed.
    const TextCase cases[] = {
        {"StaticText1", "Segregation Simulation", 19, true, navy,
         ThemeColour(SystemColour::kTooltipBackground)},
        {"StaticText2", "Model No.1", 13, true, ThemeColour(SystemColour::kWindowText),
         ThemeColour(SystemColour::kHighlightText)},
        {"Label2", "Round", 16, true, Qt::white, navy},
        {"Label3", "Iteration", 16, true, Qt::white, navy},
    };
    ExpectTexts(form_, cases);
    // QFont::Black is heavier than QFont::Bold, so the exact weight of this one text is checked
    // apart from the table.
    EXPECT_EQ(form_.StaticText1->font().weight(), QFont::Black);
}

TEST_F(Form1Test, ChoicesButtonsAndFieldsOpenAsTheLayoutTableSays) {
    // The last value of a case is the position of the item chosen at the start. Here it comes from
    // the option's own table by value, so it still holds if items are inserted before 50 or 0.25.
    const ChoiceGroupCase groups[] = {
        {"RadioGroup1", "Rounds", {"1", "50", "100", "200"}, 2, kRounds.window.ItemOf(50)},
        {"RadioGroup2", "Minimum", {"0.25", "0.5"}, 1, kMinimum.window.ItemOf(0.25)},
    };
    ExpectChoiceGroups(form_, groups);

    EXPECT_EQ(form_.CheckBox1->text(), "LifeTime");
    EXPECT_FALSE(form_.CheckBox1->isChecked());
    EXPECT_EQ(form_.CheckBox1->font().pixelSize(), 13);
    EXPECT_TRUE(form_.CheckBox1->font().bold());
    EXPECT_EQ(form_.CheckBox1->palette().color(QPalette::WindowText),
              ToQColor(common::colours::kNavy));

    ExpectStartEndAndEmptyOutputs(form_);

    // The picture is shown centred and unscaled.
    EXPECT_EQ(form_.Image1->pixmap().size(), QSize(110, 110));
    EXPECT_EQ(form_.Image1->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(form_.Image1->hasScaledContents());

    // The Speed slider's middle paces the run at 10 rounds a second; its far end not at all.
    form_.Speed->Slider()->setValue(common::ui::SpeedSlider::kDefaultPosition);
    // The rate counts iterations, not rounds. A round of the opening world takes 2000 iterations,
    // so 10 rounds a second make 20000.
    EXPECT_EQ(form_.Pump().Rate(), 20000.0);
    form_.Speed->Slider()->setValue(common::ui::SpeedSlider::kUnlimitedPosition);
    EXPECT_EQ(form_.Pump().Rate(), common::ui::RunPump::kUnlimited);
}

TEST_F(Form1Test, TheWorldsSettingsOpenWithTheOriginalWorldChosen) {
    // The chosen items are positions from 0: size 50, vacancies 0.2, group share 0.5, 4 neighbours
    // and share of cells. That world has 50 * 50 = 2500 cells, a fifth of them vacant, which
    // leaves 2000 residents.
    const ChoiceGroupCase groups[] = {
        {"SizeGroup", "Size", {"50", "100", "200", "500", "1000", "2000"}, 3, 0},
        {"VacanciesGroup", "Vacancies", {"0.05", "0.1", "0.2", "0.3"}, 2, 2},
        {"GroupShareGroup", "Group 1", {"0.5", "0.3", "0.2", "0.1"}, 2, 0},
        {"NeighbourhoodGroup", "Neighbours", {"4", "8"}, 1, 0},
        {"ShareOfGroup", "Share of", {"cells", "occupied"}, 1, 0},
    };
    ExpectChoiceGroups(form_, groups);
    EXPECT_EQ(form_.UntilSettledBox->text(), "Until settled");
    EXPECT_FALSE(form_.UntilSettledBox->isChecked());
}

// The command line's world preselects the controls, and the window opens with that world.
TEST(Form1Choices, TheFirstWorldFollowsTheInitialChoices) {
    // The fixture's form exists before a test body starts, too late to be given choices. This test
    // therefore builds its own window.
    common::RandomSource random(4);
    const Choices choices{.size = 100,
                          .vacancies = 0.1,
                          .groupShare = 0.2,
                          .neighbourhood = Neighbourhood::Eight,
                          .likeShareOf = ShareOf::Occupied,
                          .untilSettled = true};
    TForm1 form(random, choices);
    EXPECT_EQ(form.SizeGroup->ItemIndex(), kSize.window.ItemOf(100));
    EXPECT_EQ(form.VacanciesGroup->ItemIndex(), kVacancies.window.ItemOf(0.1));
    EXPECT_EQ(form.GroupShareGroup->ItemIndex(), kGroupShare.window.ItemOf(0.2));
    EXPECT_EQ(form.NeighbourhoodGroup->ItemIndex(), 1);
    EXPECT_EQ(form.ShareOfGroup->ItemIndex(), 1);
    EXPECT_TRUE(form.UntilSettledBox->isChecked());
    EXPECT_EQ(form.Model().Side(), 100);
    // 100 * 100 cells with a tenth of them vacant leave 9000 residents.
    EXPECT_EQ(form.Model().ResidentCount(), 9000);
    EXPECT_TRUE(SamePixels(form.MapBox->Canvas(), FreshMap(form)));
}

TEST_F(Form1Test, FormCreatePlacesAPopulationAndDrawsIt) {
    int residents = 0;
    // A cell holds its resident's number, or 0 when vacant, so counting the cells that are not 0
    // counts the residents.
    for (const std::int32_t n : form_.Model().Grid()) residents += n != 0 ? 1 : 0;
    EXPECT_EQ(residents, kResidents);
    EXPECT_TRUE(MapShowsItsWorld(form_));
}

// Every run in the window has a seed of its own, named by the records of the files saved after
// it, with which the run without a window repeats it: --seed's for the first Start, then seeds
// derived from it; without --seed, seeds from the clock.
TEST_F(Form1Test, EachRunIsTheRunWithoutAWindowOfTheSeedItsRecordNames) {
    form_.RadioGroup1->Item(0)->click();  // "1" round
    for (const std::optional<std::uint64_t> given :
         {std::optional<std::uint64_t>(11), std::optional<std::uint64_t>()}) {
        ExpectEachRunIsTheRunOfItsRecordedSeed<HeadlessView, World>(Choices{.rounds = 1}, given,
                                                                    SameResidents);
    }
}

TEST_F(Form1Test, ASeededRunStartedByAClickLogsCountsAndDrawsItsWorld) {
    form_.RadioGroup1->Item(0)->click();  // "1" round
    ClickStart(11);

    World world;
    // The seed must be the one given to ClickStart. With another one the two runs would draw
    // different worlds, and neither log nor residents could be compared. The call also fills world
    // with the run's final state.
    const QStringList expected = LogWithoutWindow<HeadlessView>(world, Choices{.rounds = 1}, 11);
    ASSERT_EQ(expected.size(), 2);
    EXPECT_EQ(expected.back(), "Normal End of Job");
    EXPECT_EQ(form_.Memo1->Lines(), expected);
    EXPECT_EQ(form_.Edit1->text(), "1");
    // The second counter ends at the number of iterations in a round, 2000 for the opening world.
    EXPECT_EQ(form_.Edit2->text(), "2000");
    EXPECT_TRUE(SameResidents(form_.Model(), world));
    EXPECT_TRUE(MapShowsItsWorld(form_));
    EXPECT_TRUE(form_.isVisible());

    // The log of a second run follows the first one's.
    ClickStart(11);
    // Starting again with seed 11 repeats the first run's lines exactly, and the memo is not
    // cleared between runs.
    EXPECT_EQ(form_.Memo1->Lines(), expected + expected);
}

// A run with the world's settings changed in the window is the run without a window with the
// same options: the same log and world, and the map shows that world.
struct WorldCase {
    std::vector<std::pair<const char*, int>> clicks;  // a choice group and its item
    std::vector<const char*> boxes;                   // check boxes ticked
    // Has to say the same as the clicks and boxes. A field left out keeps its default, so the
    // cases also rely on the window opening with those defaults.
    Choices choices;
};

class WorldRunTest : public Form1Test, public testing::WithParamInterface<WorldCase> {};

TEST_P(WorldRunTest, IsTheRunWithoutAWindowWithTheSameOptions) {
    // findChild looks a control up by its object name and gives null for an unknown one. The
    // result is used at once, so the names in the cases must be exact.
    for (const auto& [group, item] : GetParam().clicks)
        form_.findChild<common::ui::ChoiceGroup*>(group)->Item(item)->click();
    // A click toggles a box. The boxes open unticked, so one click ticks them.
    for (const char* box : GetParam().boxes) form_.findChild<QCheckBox*>(box)->click();
    ClickStart(11);

    const auto world = std::make_unique<World>();
    // Fills the world while it runs, so the comparisons with it have to come after this call.
    const QStringList expected = LogWithoutWindow<HeadlessView>(*world, GetParam().choices, 11);
    EXPECT_EQ(form_.Memo1->Lines(), expected);
    EXPECT_TRUE(SameResidents(form_.Model(), *world));
    EXPECT_TRUE(MapShowsItsWorld(form_));
}

INSTANTIATE_TEST_SUITE_P(
    Form1, WorldRunTest,
    testing::Values(
        WorldCase{{{"RadioGroup1", 0}, {"SizeGroup", 1}}, {}, Choices{.rounds = 1, .size = 100}},
        WorldCase{{{"RadioGroup1", 0},
                   {"VacanciesGroup", 0},
                   {"GroupShareGroup", 1},
                   {"NeighbourhoodGroup", 1},
                   {"ShareOfGroup", 1}},
                  {},
                  Choices{.rounds = 1,
                          .vacancies = 0.05,
                          .groupShare = 0.3,
                          .neighbourhood = Neighbourhood::Eight,
                          .likeShareOf = ShareOf::Occupied}},
        WorldCase{
            {{"RadioGroup2", 1}, {"VacanciesGroup", 0}},
            {"CheckBox1", "UntilSettledBox"},
            Choices{.minimum = 0.5, .lifeTime = true, .vacancies = 0.05, .untilSettled = true}}));

TEST_F(Form1Test, APaintAfterARunShowsTheRunsFinalWorldAndKeepsIt) {
    form_.RadioGroup1->Item(0)->click();
    form_.BitBtn1Click();
    // A copy, not a reference. A reference would follow the form's model, and the comparison after
    // the paint would compare that model with itself.
    const World after = form_.Model();
    ASSERT_NO_FATAL_FAILURE(ExpectAnExposeKeepsWhatItShows());
    EXPECT_TRUE(SameResidents(form_.Model(), after));
}

TEST_F(Form1Test, StartAndTheChoicesTakeNoInputDuringARun) {
    struct State {
        bool start, rounds, minimum, lifeTime, end, speed;
    };
    // Starts with every flag false. If the hook never ran, the checks that End and Speed are
    // enabled would fail, so the test cannot pass on an empty record.
    State during{};
    // The hook writes to a local variable by reference. That works because BitBtn1Click returns
    // after the run has ended, while the variable still exists.
    form_.onIteration = [&](int iteration) {
        if (iteration != 1) return;
        during = {form_.BitBtn1->isEnabled(),     form_.RadioGroup1->isEnabled(),
                  form_.RadioGroup2->isEnabled(), form_.CheckBox1->isEnabled(),
                  form_.BitBtn2->isEnabled(),     form_.Speed->Slider()->isEnabled()};
    };
    form_.RadioGroup1->Item(0)->click();
    form_.BitBtn1Click();
    EXPECT_FALSE(during.start);
    EXPECT_FALSE(during.rounds);
    EXPECT_FALSE(during.minimum);
    EXPECT_FALSE(during.lifeTime);
    EXPECT_TRUE(during.end);
    EXPECT_TRUE(during.speed);
    // The controls have different classes, so the list names QWidget* as their common type. Once
    // the run is over they must take input again.
    for (QWidget* input : std::vector<QWidget*>{form_.BitBtn1, form_.RadioGroup1, form_.RadioGroup2,
                                                form_.CheckBox1})
        EXPECT_TRUE(input->isEnabled()) << input->objectName().toStdString();
}

// Enter while a choice group, the check box or a counter field has the focus clicks End.
class EnterTest : public Form1Test, public testing::WithParamInterface<const char*> {};

TEST_P(EnterTest, ClosesTheWindowLikeEnd) {
    // Each parameter is the object name of the control that gets the focus before Enter is
    // pressed.
    ASSERT_NO_FATAL_FAILURE(PressEnterOn(form_, GetParam()));
    EXPECT_FALSE(form_.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Form1, EnterTest,
                         testing::Values("RadioGroup1", "RadioGroup2", "CheckBox1", "Edit2"));

}  // namespace
}  // namespace sortgrid

namespace sortgrid {
namespace {

using common::ui::NumberField;
using common::ui::SpeedSlider;

NumberField* FieldOf(const QWidget& form, const char* option) {
    return form.findChild<NumberField*>(QString::fromUtf8(option) + "Field");
}

/// Types `text` into `field` as the user would: the old text selected and typed over, then
/// Enter (unless `finish` is false).
void TypeInto(NumberField& field, const QString& text, bool finish = true) {
    field.selectAll();
    QTest::keyClicks(&field, text);
    if (finish) QTest::keyClick(&field, Qt::Key_Return);
}

// A window opened with values between the items of its choice groups (the command line's
// --minimum 0.3 --size 70 ...) shows them in its settings and runs its first run as the run
// without a window with the same seed and options.
TEST(Form1Settings, AWindowOpenedWithAnyValuesRunsAsWithoutAWindow) {
    const Choices choices{
        .rounds = 3, .minimum = 0.3, .size = 70, .vacancies = 0.15, .groupShare = 0.4};
    common::RandomSource random(11);
    TForm1 form(random, choices);
    random.Pin(11);  // as the program does once the window has drawn its first world
    form.Speed->Slider()->setValue(SpeedSlider::kUnlimitedPosition);
    form.show();
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), -1);
    EXPECT_EQ(form.RadioGroup2->ItemIndex(), -1);
    EXPECT_EQ(form.SizeGroup->ItemIndex(), -1);
    EXPECT_EQ(FieldOf(form, "minimum")->text(), "0.3");
    EXPECT_EQ(FieldOf(form, "size")->text(), "70");
    EXPECT_EQ(form.Model().Side(), 70);
    form.BitBtn1Click();

    const auto world = std::make_unique<World>();
    const QStringList expected = LogWithoutWindow<HeadlessView>(*world, choices, 11);
    EXPECT_EQ(form.Memo1->Lines(), expected);
    EXPECT_TRUE(SameResidents(form.Model(), *world));
}

TEST_F(Form1Test, AChoiceGroupAndItsNumberFieldShowTheSameValue) {
    NumberField* minimum = FieldOf(form_, "minimum");
    ASSERT_NE(minimum, nullptr);
    EXPECT_EQ(minimum->text(), "0.25");
    form_.RadioGroup2->Item(1)->click();
    EXPECT_EQ(minimum->text(), "0.5");
    EXPECT_EQ(form_.Chosen().minimum, 0.5);

    // A value between the items chooses none; an item's value chooses it again.
    TypeInto(*minimum, "0.3");
    EXPECT_EQ(form_.RadioGroup2->ItemIndex(), -1);
    EXPECT_EQ(form_.Chosen().minimum, 0.3);
    TypeInto(*minimum, "0.25");
    EXPECT_EQ(form_.RadioGroup2->ItemIndex(), 0);
    EXPECT_EQ(form_.Chosen().minimum, 0.25);

    // What the option refuses the field does not take: the last good value stays, and Enter
    // (which closes nothing) shows it again.
    for (const char* bad : {"1.5", "x", "0.3.1", "-1"}) {
        TypeInto(*minimum, bad, false);
        EXPECT_FALSE(minimum->Good()) << bad;
        EXPECT_EQ(form_.Chosen().minimum, 0.25) << bad;
        EXPECT_EQ(form_.RadioGroup2->ItemIndex(), 0) << bad;
        QTest::keyClick(minimum, Qt::Key_Return);
        EXPECT_EQ(minimum->text(), "0.25");
        EXPECT_TRUE(form_.isVisible());
    }
    TypeInto(*FieldOf(form_, "rounds"), "2.5");
    EXPECT_EQ(form_.Chosen().rounds, 50);

    // A run with typed values is the run without a window with those options.
    TypeInto(*minimum, "0.35");
    TypeInto(*FieldOf(form_, "rounds"), "4");
    ClickStart(11);
    const auto world = std::make_unique<World>();
    const QStringList expected =
        LogWithoutWindow<HeadlessView>(*world, Choices{.rounds = 4, .minimum = 0.35}, 11);
    EXPECT_EQ(form_.Memo1->Lines(), expected);
    // The fields take no input during a run, like the groups.
    EXPECT_TRUE(minimum->isEnabled());
}

// A change of the world's settings redraws the map at once; the run that follows is still the
// seeded run without a window (the fresh map draws from a copy of the random source).
TEST_F(Form1Test, AWorldSettingRedrawsTheMapAtOnceAndDrawsNothingFromTheRun) {
    random_.Pin(11);
    form_.SizeGroup->Item(1)->click();  // 100
    EXPECT_EQ(form_.Model().Side(), 100);
    EXPECT_TRUE(MapShowsItsWorld(form_));
    TypeInto(*FieldOf(form_, "size"), "60");
    EXPECT_EQ(form_.SizeGroup->ItemIndex(), -1);
    EXPECT_EQ(form_.Model().Side(), 60);
    EXPECT_TRUE(MapShowsItsWorld(form_));
    form_.RadioGroup1->Item(0)->click();  // 1 round: no world change, the map stays
    EXPECT_EQ(form_.Model().Side(), 60);

    form_.BitBtn1Click();
    const auto world = std::make_unique<World>();
    const QStringList expected =
        LogWithoutWindow<HeadlessView>(*world, Choices{.rounds = 1, .size = 60}, 11);
    EXPECT_EQ(form_.Memo1->Lines(), expected);
    EXPECT_TRUE(SameResidents(form_.Model(), *world));
}

// Step before a run starts one that pauses after its first round; Step while paused goes one
// round on.
TEST_F(Form1Test, StepRunsOneRoundAtATime) {
    form_.CheckBox1->click();  // every round runs, movers or not
    EXPECT_TRUE(form_.Plot->Controls().StepButton()->isEnabled());
    EXPECT_EQ(common::ui::checks::StepThroughHolds(form_, 3),
              (std::vector<QString>{"1", "2", "3"}));
    EXPECT_EQ(form_.Memo1->Lines().back(), "Stopped at round 3");
}

// While paused, the thresholds take input; the run follows a change from its next round on, and
// the log and the record of a file saved say so. The rest stays locked.
TEST_F(Form1Test, TheMinimumChangedWhilePausedHoldsFromTheNextRound) {
    NumberField* minimum = FieldOf(form_, "minimum");
    struct Held {
        bool minimumField, minimumGroup, rounds, start;
        double ruleMinimum;
    };
    std::vector<Held> held;
    std::optional<common::Record> record;
    auto* watch = new QTimer(&form_);
    QObject::connect(watch, &QTimer::timeout, [&] {
        if (!form_.Running() || !form_.Plot->Controls().Paused()) return;
        held.push_back({minimum->isEnabled(), form_.RadioGroup2->isEnabled(),
                        form_.RadioGroup1->isEnabled(), form_.BitBtn1->isEnabled(),
                        form_.Model().Rule().minimum});
        if (held.size() == 1) {
            TypeInto(*minimum, "0.5");
            form_.Plot->Controls().StepButton()->click();
        } else {
            record = form_.Provenance();
            form_.Plot->Controls().StopButton()->click();
        }
    });
    watch->start(0);
    form_.CheckBox1->click();  // every round runs, movers or not
    form_.Plot->Controls().StepButton()->click();
    watch->stop();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_TRUE(held[0].minimumField);
    EXPECT_TRUE(held[0].minimumGroup);
    EXPECT_FALSE(held[0].rounds);
    EXPECT_FALSE(held[0].start);
    EXPECT_EQ(held[0].ruleMinimum, 0.25);
    EXPECT_EQ(held[1].ruleMinimum, 0.5);
    EXPECT_TRUE(form_.Memo1->Lines().contains("From round 2: --minimum 0.5"));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->changes, std::vector<std::string>{"From round 2: --minimum 0.5"});
    EXPECT_EQ(record->halt->status, "paused");
    EXPECT_EQ(record->halt->at, 2);
}

// The Speed slider's scale is rounds a second, and its pace holds for a world of any size: the
// middle is 10 rounds a second on the default world and on one four times as large.
TEST_F(Form1Test, TheSpeedScaleSaysRoundsASecondForEveryWorldSize) {
    form_.Speed->Slider()->setValue(SpeedSlider::kDefaultPosition);
    EXPECT_EQ(form_.Speed->ScaleLabel()->text(), "10/s");
    EXPECT_EQ(form_.Pump().Rate(), 10.0 * kResidents);
    form_.Speed->Slider()->setValue(SpeedSlider::kUnlimitedPosition);
    EXPECT_EQ(form_.Speed->ScaleLabel()->text(), "max");

    form_.RadioGroup1->Item(0)->click();  // 1 round
    form_.SizeGroup->Item(1)->click();    // 100: 8000 residents
    form_.Speed->Slider()->setValue(SpeedSlider::kDefaultPosition);
    double during = 0.0;
    form_.onIteration = [&](int iteration) {
        if (iteration != 1) return;
        during = form_.Pump().Rate();
        form_.Speed->Slider()->setValue(SpeedSlider::kUnlimitedPosition);  // the rest at once
    };
    form_.BitBtn1Click();
    EXPECT_EQ(during, 10.0 * 8000);
    EXPECT_EQ(form_.Speed->ScaleLabel()->text(), "max");
}

// The map for a projector: a window of its own at whole pixels a cell, with the legend, and a
// click on a cell saying what it holds.
TEST_F(Form1Test, TheMapViewerZoomsByWholeFactorsAndTellsWhatACellHolds) {
    form_.Plot->Controls().ViewButton()->click();
    common::ui::MapViewer* viewer = form_.Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    const int zoom = viewer->Zoom();
    EXPECT_GE(zoom, 1);
    EXPECT_EQ(viewer->Picture().size(), QSize(50 * zoom, 50 * zoom));
    viewer->ZoomInButton()->click();
    EXPECT_EQ(viewer->Zoom(), zoom + 1);
    EXPECT_EQ(viewer->Picture().size(), QSize(50 * (zoom + 1), 50 * (zoom + 1)));
    viewer->SetZoom(8);  // the main map's own scale: the same picture
    EXPECT_TRUE(viewer->Picture() == form_.MapBox->Image());
    for (const char* entry : {"group 1", "group 2", "vacant cell"})
        EXPECT_TRUE(viewer->LegendText().contains(entry)) << entry;

    // Resident 1's cell (row r is the horizontal position), and a vacant cell.
    const Resident& first = form_.Model().Residents()[1];
    viewer->InspectAt(QPoint((first.row - 1) * 8 + 3, (first.column - 1) * 8 + 3));
    EXPECT_TRUE(viewer->InspectText().startsWith(
        QStringLiteral("Cell (%1, %2): resident 1 of group %3; like share ")
            .arg(first.row)
            .arg(first.column)
            .arg(first.group)))
        << viewer->InspectText().toStdString();
    EXPECT_TRUE(viewer->InspectText().contains(
        QStringLiteral("lifetime %1 visits left").arg(first.lifetime)));
    for (int row = 1; row <= 50; ++row) {
        if (form_.Model().Grid().at(row, 1) != 0) continue;
        viewer->InspectAt(QPoint((row - 1) * 8, 0));
        EXPECT_EQ(viewer->InspectText(), QStringLiteral("Cell (%1, 1): vacant").arg(row));
        break;
    }
}

// While paused, the grid, the picture and the data save, each confirmed on the status line, and
// the record says the run was paused at its round.
TEST_F(Form1Test, SavesWhilePausedAreConfirmedOnTheStatusLine) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString grid = folder.filePath("grid.csv");
    const QString picture = folder.filePath("map.png");
    bool enabled = false;
    QString afterGrid, afterPicture;
    auto* watch = new QTimer(&form_);
    QObject::connect(watch, &QTimer::timeout, [&] {
        if (!form_.Running() || !form_.Plot->Controls().Paused()) return;
        enabled = form_.Plot->Saves().SaveGridButton()->isEnabled() &&
                  form_.Plot->Saves().SavePictureButton()->isEnabled();
        form_.Plot->Saves().SaveGridTo(grid);
        afterGrid = form_.Plot->Files().Status();
        form_.Plot->Saves().SavePictureTo(picture);
        afterPicture = form_.Plot->Files().Status();
        form_.Plot->Controls().StopButton()->click();
    });
    watch->start(0);
    form_.Plot->Controls().StepButton()->click();
    watch->stop();
    EXPECT_TRUE(enabled);
    EXPECT_EQ(afterGrid, "Saved the grid to " + QDir::toNativeSeparators(grid));
    EXPECT_EQ(afterPicture, "Saved the picture to " + QDir::toNativeSeparators(picture));
    QFile file(grid);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_EQ(lines.front(), "row,column,group,lifetime");
    EXPECT_EQ(lines.size(), 1 + 50 * 50 + 1);  // the header, a line a cell, the last line end
    EXPECT_TRUE(QFile::exists(grid + ".json"));
    QFile record(grid + ".json");
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QByteArray json = record.readAll();
    EXPECT_TRUE(json.contains("\"status\": \"paused\"")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"paused_at\": 1")) << json.toStdString();
}

// An experiment from the window: the sweep dialog runs the sweep as `sortgrid --sweep` does,
// and its CSV equals the command line's byte for byte; its summary and plot are written beside.
TEST_F(Form1Test, TheSweepDialogsFileIsTheCommandLinesByteForByte) {
    common::ui::SetWindowSweepAdapter(MakeSweepAdapter);
    form_.Plot->Controls().SweepButton()->click();
    common::ui::SweepDialog* dialog = form_.findChild<common::ui::SweepDialog*>("SweepDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    const common::testing::ProgramRunner sortgrid(SORTGRID_PROGRAM);
    const auto folder = sortgrid.Folder().Path();
    dialog->Axis(0)->setCurrentText("minimum");
    dialog->Values(0)->setText("0.25,0.5");
    dialog->Axis(1)->setCurrentText("vacancies");
    dialog->Values(1)->setText("0.1,0.2");
    dialog->Replicates()->setValue(2);
    dialog->Seed()->setText("5");
    dialog->Rows()->setCurrentText("final");
    dialog->Out()->setText(QString::fromStdString((folder / "window.csv").string()));

    QSignalSpy finished(dialog, &common::ui::SweepDialog::Finished);
    ASSERT_TRUE(dialog->Run());
    ASSERT_TRUE(finished.wait(120000));
    ASSERT_EQ(dialog->Status(), 0) << dialog->Messages().toStdString();
    EXPECT_EQ(dialog->Bar()->value(), dialog->Bar()->maximum());
    EXPECT_EQ(dialog->Bar()->maximum(), 8);

    const auto line =
        sortgrid({"--sweep", "--vary", "minimum=0.25,0.5", "--vary", "vacancies=0.1,0.2",
                  "--replicates", "2", "--seed", "5", "--final", "--out", "line.csv"});
    ASSERT_EQ(line.status, 0) << line.err;
    const std::string expected = common::testing::ReadFile(folder / "line.csv");
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(common::testing::ReadFile(folder / "window.csv"), expected);
    EXPECT_TRUE(std::filesystem::exists(folder / "window.csv.json"));
    EXPECT_TRUE(std::filesystem::exists(folder / "window_summary.csv"));
    EXPECT_TRUE(std::filesystem::exists(folder / "window.png"));
    EXPECT_FALSE(dialog->Plot()->pixmap().isNull());

    // While a sweep goes on, its plot is drawn from the runs written so far (NAME.partial).
    dialog->Plot()->clear();
    const std::string partial = common::testing::ReadFile(folder / "window.csv");
    const auto firstRuns = partial.substr(0, partial.find('\n', partial.size() / 2) + 1);
    { std::ofstream(folder / "window.csv.partial") << firstRuns; }
    EXPECT_TRUE(dialog->DrawPartialPlot());
    EXPECT_FALSE(dialog->Plot()->pixmap().isNull());
}

// A movie from the window with the Movie row's choices: its frame rate, its size and a caption
// strip under the map.
TEST_F(Form1Test, AMovieTakesTheChosenFrameRateSizeAndCaption) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    form_.Plot->Movie().FpsBox()->setValue(4);
    form_.Plot->Movie().SizeBox()->setCurrentIndex(1);  // 2x
    form_.Plot->Movie().CaptionBox()->setChecked(true);
    form_.Plot->Movie().RecordButton()->setChecked(true);
    form_.RadioGroup1->Item(0)->click();  // 1 round: the set-up's frame and the round's
    form_.BitBtn1Click();
    const QString path = folder.filePath("run.gif");
    ASSERT_TRUE(form_.Plot->Movie().SaveTo(path));
    EXPECT_EQ(form_.Plot->Files().Status(), "Saved the movie to " + QDir::toNativeSeparators(path));
    const common::testing::DecodedMovie movie = common::testing::ReadMovie(path.toStdString());
    ASSERT_TRUE(movie.error.empty()) << movie.error;
    EXPECT_EQ(movie.width, 2 * kMapWidth);
    EXPECT_GT(movie.height, 2 * kMapHeight);  // the caption strip under the map
    ASSERT_EQ(movie.frames.size(), 2u);
    // The strip is white paper under the map's black ground.
    const auto& last = movie.frames.back();
    EXPECT_EQ(last[static_cast<std::size_t>(movie.width) * (movie.height - 1)] & 0xFFFFFF,
              0xFFFFFFu);
    // An MP4 of the same recording states the chosen frame rate.
    const QString mp4 = folder.filePath("run.mp4");
    ASSERT_TRUE(form_.Plot->Movie().SaveTo(mp4));
    EXPECT_EQ(common::testing::ReadMovie(mp4.toStdString()).fps, 4.0);
}

}  // namespace
}  // namespace sortgrid
