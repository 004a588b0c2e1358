// The normgrid window on Qt's offscreen platform: its layout, a run started by a click, what a
// paint after the run shows, and the inputs during a run.
#include "form1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "headless_view.h"
#include "measures.h"
#include "run.h"
#include "ui/testing/form_checks.h"
#include "ui/testing/map_form_test.h"

namespace normgrid {
namespace {

using common::Canvas;
using common::ui::SpeedSlider;
using common::ui::SystemColour;
using common::ui::ThemeColour;
using common::ui::ToQColor;
using namespace common::ui::checks;  // the checks the window tests share

/// Whether two worlds hold the same strategies, scores and strategy length.
bool SameWorld(const World& a, const World& b) {
    if (a.dimSize != b.dimSize || a.Side() != b.Side()) return false;
    for (int row = 1; row <= a.Side(); ++row) {
        for (int column = 1; column <= a.Side(); ++column) {
            if (a.scores.at(row, column) != b.scores.at(row, column)) return false;
            if (a.packedStrategies.at(row, column) != b.packedStrategies.at(row, column))
                return false;
        }
    }
    return true;
}

/// Lines of one 50-round run: set-up, three per round, the end line.
constexpr int kLinesOf50Rounds = 1 + 3 * 50 + 1;

/// The window with a hook into every agent's turn of its run.
using Form1Test = MapFormTest<TForm1>;

TEST_F(Form1Test, ControlsSitWhereTheLayoutTableSays) {
    EXPECT_EQ(form_.windowTitle(), "Populace");
    EXPECT_EQ(form_.pos(), QPoint(227, 60));
    // The layout's client area, grown to the right by the plot pane and down by the world's
    // settings; the Speed slider in free space.
    ASSERT_NO_FATAL_FAILURE(ExpectLayoutBesideThePlotPane(form_, kLayout, kPlotPane, kSpeedSlider));
    ASSERT_NO_FATAL_FAILURE(
        ExpectRowBelowTheLayout(form_, kForm1, kLayout, kWorldLayout, kPlotPane));
    EXPECT_EQ(form_.RadioGroup2->geometry().topLeft(), QPoint(16, 72));
}

TEST_F(Form1Test, TextsOpenWithTheirCaptionsFontsAndColours) {
    const QColor navy = ToQColor(common::colours::kNavy);
    const TextCase cases[] = {
        {"StaticText1", "Adjustment Simulation", 19, true, navy,
         ThemeColour(SystemColour::kTooltipBackground)},
        {"StaticText2", "Model No.1", 13, true, ThemeColour(SystemColour::kWindowText),
         ThemeColour(SystemColour::kHighlightText)},
        {"Label2", "Round", 16, true, Qt::white, navy},
        {"Label3", "Iteration", 16, true, Qt::white, navy},
    };
    ExpectTexts(form_, cases);
    // The two "Arial Black" texts in the heaviest face; the labels centred.
    EXPECT_EQ(form_.StaticText1->font().weight(), QFont::Black);
    EXPECT_EQ(form_.StaticText2->font().weight(), QFont::Black);
    EXPECT_EQ(form_.Label2->alignment(), Qt::AlignCenter);
}

TEST_F(Form1Test, ChoicesOpenWithTheirItemsColumnsAndChoices) {
    const ChoiceGroupCase cases[] = {
        {"RadioGroup1", "Rounds", {"50", "100", "500", "1000"}, 2, kRounds.window.ItemOf(50)},
        {"RadioGroup2", "Pmutation", {"0.1", "0.2", "0.5"}, 1, kPmutation.window.ItemOf(0.2)},
        {"RadioGroup3", "DimSize", {"10", " 4", " 2"}, 2, kDimSize.window.ItemOf(2)},
        {"RadioGroup4", "Initial Dist", {"0.5", "0.4"}, 1, kInitialDist.window.ItemOf(0.5)},
    };
    ExpectChoiceGroups(form_, cases);
    const Choices chosen = form_.Chosen();
    EXPECT_EQ(chosen.rounds, 50);
    EXPECT_EQ(chosen.pmutation, 0.2);
    EXPECT_EQ(chosen.dimSize, 2);
    EXPECT_EQ(chosen.initialDist, 0.5);
    form_.RadioGroup1->SetItemIndex(kRounds.window.ItemOf(1000));
    form_.RadioGroup3->SetItemIndex(kDimSize.window.ItemOf(10));
    EXPECT_EQ(form_.Chosen().rounds, 1000);
    EXPECT_EQ(form_.Chosen().dimSize, 10);
}

TEST_F(Form1Test, CheckBoxesButtonsFieldsAndPictureOpenAsTheLayoutTableSays) {
    const std::pair<QCheckBox*, const char*> boxes[] = {{form_.CheckBox1, "Mutation"},
                                                        {form_.CheckBox2, "Punishment"}};
    for (const auto& [box, caption] : boxes) {
        EXPECT_EQ(box->text(), caption);
        EXPECT_FALSE(box->isChecked()) << caption;
        EXPECT_EQ(box->font().pixelSize(), 13) << caption;
        EXPECT_TRUE(box->font().bold()) << caption;
        EXPECT_TRUE(box->font().underline()) << caption;
        EXPECT_EQ(box->palette().color(QPalette::WindowText), ToQColor(common::colours::kNavy));
    }
    EXPECT_FALSE(form_.Chosen().mutation);
    form_.CheckBox2->setChecked(true);
    EXPECT_TRUE(form_.Chosen().punishment);
    EXPECT_FALSE(form_.Chosen().mutation);

    ExpectStartEndAndEmptyOutputs(form_);

    // The picture is shown centred and unscaled.
    EXPECT_EQ(form_.Image1->pixmap().size(), QSize(160, 120));
    EXPECT_EQ(form_.Image1->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(form_.Image1->hasScaledContents());

    // The Speed slider's middle paces 10 rounds a second.
    EXPECT_EQ(SpeedSlider::RateAt(SpeedSlider::kDefaultPosition, kDefaultTurnsPerSecond), 25000.0);
}

TEST_F(Form1Test, TheWorldsSettingsOpenWithTheOriginalWorldChosen) {
    const ChoiceGroupCase groups[] = {
        {"SizeGroup", "Size", {"50", "100", "200", "500", "1000", "2000"}, 3, 0},
        {"NeighbourhoodGroup", "Neighbours", {"4", "8"}, 1, 0},
    };
    ExpectChoiceGroups(form_, groups);
}

TEST_F(Form1Test, FormCreateInitialisesAWorldAndDrawsIt) {
    EXPECT_EQ(form_.Model().dimSize, 2);
    EXPECT_TRUE(MapShowsItsWorld(form_));
}

TEST(Form1Choices, TheFirstWorldFollowsTheInitialChoices) {
    common::RandomSource random(4);
    const Choices choices{.rounds = 1000,
                          .pmutation = 0.5,
                          .dimSize = 10,
                          .initialDist = 0.4,
                          .mutation = true,
                          .punishment = true,
                          .size = 200,
                          .neighbourhood = Neighbourhood::Eight};
    TForm1 form(random, choices);
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), kRounds.window.ItemOf(1000));
    EXPECT_EQ(form.RadioGroup2->ItemIndex(), kPmutation.window.ItemOf(0.5));
    EXPECT_EQ(form.RadioGroup3->ItemIndex(), kDimSize.window.ItemOf(10));
    EXPECT_EQ(form.RadioGroup4->ItemIndex(), kInitialDist.window.ItemOf(0.4));
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_TRUE(form.CheckBox2->isChecked());
    EXPECT_EQ(form.SizeGroup->ItemIndex(), kSize.window.ItemOf(200));
    EXPECT_EQ(form.NeighbourhoodGroup->ItemIndex(), 1);
    EXPECT_EQ(form.Model().dimSize, 10);
    EXPECT_EQ(form.Model().Side(), 200);
    EXPECT_TRUE(SamePixels(form.MapBox->Canvas(), FreshMap(form)));
}

TEST_F(Form1Test, ASeededRunStartedByAClickLogsCountsAndDrawsItsWorld) {
    const Canvas before = form_.MapBox->Canvas();
    ClickStart(11);

    const auto world = std::make_unique<World>();
    const QStringList expected = LogWithoutWindow<HeadlessView>(*world, Choices{}, 11);
    ASSERT_EQ(expected.size(), kLinesOf50Rounds);
    EXPECT_EQ(form_.Memo1->Lines(), expected);
    EXPECT_EQ(form_.Edit1->text(), "50");
    EXPECT_EQ(form_.Edit2->text(), "2500");
    EXPECT_TRUE(SameWorld(form_.Model(), *world));
    EXPECT_FALSE(SamePixels(form_.MapBox->Canvas(), before));
    EXPECT_TRUE(MapShowsItsWorld(form_));
    EXPECT_TRUE(form_.isVisible());

    // The log of a second run follows the first one's.
    ClickStart(11);
    EXPECT_EQ(form_.Memo1->Lines(), expected + expected);
}

// Every run in the window has a seed of its own, named by the records of the files saved after
// it, with which the run without a window repeats it: --seed's for the first Start, then seeds
// derived from it; without --seed, seeds from the clock.
TEST_F(Form1Test, EachRunIsTheRunWithoutAWindowOfTheSeedItsRecordNames) {
    ASSERT_TRUE(form_.Provenance());
    EXPECT_FALSE(form_.Provenance()->seed);  // no run yet: the world drawn at the start has none
    for (const std::optional<std::uint64_t> given :
         {std::optional<std::uint64_t>(11), std::optional<std::uint64_t>()}) {
        ExpectEachRunIsTheRunOfItsRecordedSeed<HeadlessView, World>(Choices{}, given, SameWorld);
    }
}

// A run with the world's settings changed in the window is the run without a window with the
// same options: the same log and world, and the map shows that world.
TEST_F(Form1Test, ARunOfAnotherWorldIsTheRunWithoutAWindowWithTheSameOptions) {
    form_.SizeGroup->Item(1)->click();           // 100
    form_.NeighbourhoodGroup->Item(1)->click();  // 8
    ClickStart(11);

    const auto world = std::make_unique<World>();
    const QStringList expected = LogWithoutWindow<HeadlessView>(
        *world, Choices{.size = 100, .neighbourhood = Neighbourhood::Eight}, 11);
    ASSERT_EQ(expected.size(), kLinesOf50Rounds);
    EXPECT_EQ(form_.Memo1->Lines(), expected);
    EXPECT_EQ(form_.Edit2->text(), "10000");
    EXPECT_TRUE(SameWorld(form_.Model(), *world));
    EXPECT_TRUE(MapShowsItsWorld(form_));
}

TEST_F(Form1Test, APaintAfterARunShowsTheRunsFinalWorldAndKeepsIt) {
    form_.BitBtn1Click();
    const auto after = std::make_unique<World>(form_.Model());
    ASSERT_NO_FATAL_FAILURE(ExpectAnExposeKeepsWhatItShows());
    EXPECT_TRUE(SameWorld(form_.Model(), *after));
}

TEST_F(Form1Test, StartAndTheChoicesTakeNoInputDuringARunEndAndSpeedDo) {
    const std::vector<QWidget*> locked{form_.BitBtn1,     form_.RadioGroup1, form_.RadioGroup2,
                                       form_.RadioGroup3, form_.RadioGroup4, form_.CheckBox1,
                                       form_.CheckBox2};
    std::vector<bool> lockedEnabled;
    bool endEnabled = false;
    bool speedEnabled = false;
    double pacedRate = 0.0;
    int turns = 0;
    form_.onIteration = [&](int) {
        if (++turns != 1) return;
        for (QWidget* input : locked) lockedEnabled.push_back(input->isEnabled());
        endEnabled = form_.BitBtn2->isEnabled();
        speedEnabled = form_.Speed->Slider()->isEnabled();
        // A click on Start and a new choice during the run change nothing.
        QTest::mouseClick(form_.BitBtn1, Qt::LeftButton);
        QTest::mouseClick(form_.RadioGroup1->Item(1), Qt::LeftButton);
        // The Speed slider sets the pace at once.
        form_.Speed->Slider()->setValue(SpeedSlider::kFastestPacedPosition);
        pacedRate = form_.Pump().Rate();
        form_.Speed->Slider()->setValue(SpeedSlider::kUnlimitedPosition);
    };
    form_.BitBtn1Click();

    ASSERT_EQ(lockedEnabled.size(), locked.size());
    for (std::size_t i = 0; i < locked.size(); ++i)
        EXPECT_FALSE(lockedEnabled[i]) << locked[i]->objectName().toStdString();
    EXPECT_TRUE(endEnabled);
    EXPECT_TRUE(speedEnabled);
    EXPECT_EQ(pacedRate,
              SpeedSlider::RateAt(SpeedSlider::kFastestPacedPosition, kDefaultTurnsPerSecond));
    EXPECT_EQ(turns, 50 * kAgents);  // one run of 50 rounds, no second run
    EXPECT_EQ(form_.Memo1->Lines().size(), kLinesOf50Rounds);
    EXPECT_EQ(form_.RadioGroup1->ItemIndex(), 0);
    for (QWidget* input : locked)
        EXPECT_TRUE(input->isEnabled()) << input->objectName().toStdString();
}

// End, the close box or the window system's close request during a run ends the run at once
// and closes the window.
class EndDuringARunTest : public Form1Test, public testing::WithParamInterface<bool> {};

TEST_P(EndDuringARunTest, EndsTheRunAndClosesTheWindow) {
    const bool byEnd = GetParam();
    int turns = 0;
    form_.onIteration = [&](int) {
        if (++turns != 100) return;
        // The user's click or close request arrives while the run goes on: the pump's next
        // frame serves it (here that frame comes at once) and ends the run.
        QTimer::singleShot(0, &form_, [&] {
            if (byEnd)
                QTest::mouseClick(form_.BitBtn2, Qt::LeftButton);
            else
                form_.close();
        });
        form_.Pump().Frame();
    };
    form_.BitBtn1Click();
    EXPECT_EQ(turns, 100);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_FALSE(form_.Running());
    EXPECT_FALSE(form_.Memo1->Lines().contains("Normal End of Job"));
}

INSTANTIATE_TEST_SUITE_P(Form1, EndDuringARunTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "End" : "CloseBox";
                         });

// Enter while a choice group, a check box or a counter field has the focus clicks End.
class EnterTest : public Form1Test, public testing::WithParamInterface<const char*> {};

TEST_P(EnterTest, ClosesTheWindowLikeEnd) {
    ASSERT_NO_FATAL_FAILURE(PressEnterOn(form_, GetParam()));
    EXPECT_FALSE(form_.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Form1, EnterTest,
                         testing::Values("RadioGroup1", "RadioGroup2", "RadioGroup3", "RadioGroup4",
                                         "CheckBox1", "CheckBox2", "Edit1", "Edit2"));

}  // namespace
}  // namespace normgrid

namespace normgrid {
namespace {

using common::ui::NumberField;

NumberField* FieldOf(const QWidget& form, const char* option) {
    return form.findChild<NumberField*>(QString::fromUtf8(option) + "Field");
}

// A window opened with any values its options take (between the groups' items, and the rules'
// choices that the layout has no control of) shows them in its settings and runs its first run
// as the run without a window with the same seed and options.
TEST(Form1Settings, AWindowOpenedWithAnyValuesRunsAsWithoutAWindow) {
    const Choices choices{.rounds = 3,
                          .pmutation = 0.3,
                          .initialDist = 0.45,
                          .mutation = true,
                          .size = 70,
                          .mutationRate = 0.02,
                          .acceptance = Acceptance::Logit,
                          .beta = 2.5,
                          .visitingOrder = common::VisitingOrderKind::Uniform};
    common::RandomSource random(11);
    TForm1 form(random, choices);
    random.Pin(11);  // as the program does once the window has drawn its first world
    form.Speed->Slider()->setValue(SpeedSlider::kUnlimitedPosition);
    form.show();
    EXPECT_EQ(form.RadioGroup2->ItemIndex(), -1);
    EXPECT_EQ(FieldOf(form, "pmutation")->text(), "0.3");
    EXPECT_EQ(FieldOf(form, "mutation-rate")->text(), "0.02");
    EXPECT_EQ(FieldOf(form, "beta")->text(), "2.5");
    EXPECT_EQ(form.findChild<QComboBox*>("acceptanceList")->currentText(), "logit");
    EXPECT_EQ(form.findChild<QComboBox*>("visiting-orderList")->currentText(), "uniform");
    form.BitBtn1Click();

    const auto world = std::make_unique<World>();
    const QStringList expected = LogWithoutWindow<HeadlessView>(*world, choices, 11);
    EXPECT_EQ(form.Memo1->Lines(), expected);
    EXPECT_TRUE(SameWorld(form.Model(), *world));
}

// The rules' choices set in the settings panel run as the same options without a window.
TEST_F(Form1Test, TheRulesChoicesInTheSettingsRunAsWithoutAWindow) {
    ASSERT_NE(form_.Settings(), nullptr);
    form_.Plot->Controls().SettingsButton()->click();
    EXPECT_TRUE(form_.Settings()->isVisible());
    EXPECT_FALSE(form_.Plot->isVisible());
    form_.findChild<QComboBox*>("acceptanceList")->setCurrentIndex(1);  // not-worse
    NumberField* rounds = FieldOf(form_, "rounds");
    rounds->selectAll();
    QTest::keyClicks(rounds, "2");
    EXPECT_EQ(form_.RadioGroup1->ItemIndex(), -1);
    form_.Settings()->PlotButton()->click();
    EXPECT_TRUE(form_.Plot->isVisible());
    ClickStart(11);

    const auto world = std::make_unique<World>();
    const QStringList expected = LogWithoutWindow<HeadlessView>(
        *world, Choices{.rounds = 2, .acceptance = Acceptance::NotWorse}, 11);
    EXPECT_EQ(form_.Memo1->Lines(), expected);
    EXPECT_TRUE(SameWorld(form_.Model(), *world));
}

// The legend names each colour of the world's DimSize (a black strategy is not an empty cell),
// and a click on an agent says its strategy and score.
TEST_F(Form1Test, TheMapViewersLegendAndInspectorFollowTheWorld) {
    form_.Plot->Controls().ViewButton()->click();
    common::ui::MapViewer* viewer = form_.Viewer();
    ASSERT_NE(viewer, nullptr);
    for (const char* entry : {"strategy 00", "strategy 01", "strategy 10", "strategy 11"})
        EXPECT_TRUE(viewer->LegendText().contains(entry)) << entry;
    form_.RadioGroup3->Item(1)->click();  // DimSize 4: the fresh map has 16 colours
    viewer->Refresh(true);
    EXPECT_TRUE(viewer->LegendText().contains("strategy 1111"));
    EXPECT_TRUE(viewer->LegendText().contains("#000000"));  // black is one of them

    viewer->SetZoom(2);
    viewer->InspectAt(QPoint(2 * 4 + 1, 2 * 6 + 1));  // row 5, column 7
    const World& world = form_.Model();
    const StrategyBits strategy = PositionsOf(world, 5, 7);
    QString bits;
    for (int position = 1; position <= 4; ++position) bits += strategy[position] ? "1" : "0";
    EXPECT_EQ(viewer->InspectText(), QStringLiteral("Agent (5, 7): strategy %1 (code %2); score %3")
                                         .arg(bits)
                                         .arg(StrategyCode(world, 5, 7))
                                         .arg(world.scores.at(5, 7)));
}

}  // namespace
}  // namespace normgrid

namespace normgrid {
namespace {

// The plot pane shows what the runs report: the measures of every run, and those of the groups
// that --measures chose (here the domains), their latest values under the plot after a run.
TEST(Form1Measures, ThePlotPaneFollowsTheChosenMeasureGroups) {
    const auto names = [](const common::ui::PlotSetup& setup) {
        std::vector<std::string> shown;
        for (const auto& measure : setup.measures) shown.push_back(measure.name.toStdString());
        return shown;
    };
    {
        common::RandomSource random(5);
        TForm1 form(random);
        const auto shown = names(form.Plot->Chart().Setup());
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "domains"), 0);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "agreement"), 1);
    }
    common::ChosenMeasureGroups().Choose({std::string(kDomainsGroup)});
    {
        common::RandomSource random(5);
        TForm1 form(random);
        form.Speed->Slider()->setValue(SpeedSlider::kUnlimitedPosition);
        form.show();
        const auto shown = names(form.Plot->Chart().Setup());
        const auto domains = std::find(shown.begin(), shown.end(), "domains");
        ASSERT_NE(domains, shown.end());
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "largest_domain"), 1);
        form.StartButton()->click();
        EXPECT_FALSE(form.Plot->Chart()
                         .ValueText(static_cast<std::size_t>(domains - shown.begin()))
                         .isEmpty());
    }
    common::ChosenMeasureGroups().Choose({});
}

}  // namespace
}  // namespace normgrid
