// The sortgrid window on Qt's offscreen platform: its layout, a run started by a click, what a
// paint after the run shows, and the inputs during a run.
#include "form1.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "headless_view.h"
#include "run.h"
#include "ui/testing/form_checks.h"
#include "ui/testing/map_form_test.h"

namespace sortgrid {
namespace {

using common::Canvas;
using common::ui::SystemColour;
using common::ui::ThemeColour;
using common::ui::ToQColor;
using namespace common::ui::checks;  // the checks the window tests share

bool SameResidents(const World& a, const World& b) {
    if (a.Side() != b.Side() || a.ResidentCount() != b.ResidentCount()) return false;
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
    ASSERT_NO_FATAL_FAILURE(
        ExpectRowBelowTheLayout(form_, kForm1, kLayout, kWorldLayout, kPlotPane));
    EXPECT_EQ(form_.RadioGroup2->geometry().topLeft(), QPoint(128, 16));
}

TEST_F(Form1Test, TextsOpenWithTheirCaptionsFontsAndColours) {
    const QColor navy = ToQColor(common::colours::kNavy);
    const TextCase cases[] = {
        {"StaticText1", "Segregation Simulation", 19, true, navy,
         ThemeColour(SystemColour::kTooltipBackground)},
        {"StaticText2", "Model No.1", 13, true, ThemeColour(SystemColour::kWindowText),
         ThemeColour(SystemColour::kHighlightText)},
        {"Label2", "Round", 16, true, Qt::white, navy},
        {"Label3", "Iteration", 16, true, Qt::white, navy},
    };
    ExpectTexts(form_, cases);
    EXPECT_EQ(form_.StaticText1->font().weight(), QFont::Black);
}

TEST_F(Form1Test, ChoicesButtonsAndFieldsOpenAsTheLayoutTableSays) {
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
    EXPECT_EQ(form_.Pump().Rate(), 20000.0);
    form_.Speed->Slider()->setValue(common::ui::SpeedSlider::kUnlimitedPosition);
    EXPECT_EQ(form_.Pump().Rate(), common::ui::RunPump::kUnlimited);
}

TEST_F(Form1Test, TheWorldsSettingsOpenWithTheOriginalWorldChosen) {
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
    EXPECT_EQ(form.Model().ResidentCount(), 9000);
    EXPECT_TRUE(SamePixels(form.MapBox->Canvas(), FreshMap(form)));
}

TEST_F(Form1Test, FormCreatePlacesAPopulationAndDrawsIt) {
    int residents = 0;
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
    const QStringList expected = LogWithoutWindow<HeadlessView>(world, Choices{.rounds = 1}, 11);
    ASSERT_EQ(expected.size(), 2);
    EXPECT_EQ(expected.back(), "Normal End of Job");
    EXPECT_EQ(form_.Memo1->Lines(), expected);
    EXPECT_EQ(form_.Edit1->text(), "1");
    EXPECT_EQ(form_.Edit2->text(), "2000");
    EXPECT_TRUE(SameResidents(form_.Model(), world));
    EXPECT_TRUE(MapShowsItsWorld(form_));
    EXPECT_TRUE(form_.isVisible());

    // The log of a second run follows the first one's.
    ClickStart(11);
    EXPECT_EQ(form_.Memo1->Lines(), expected + expected);
}

// A run with the world's settings changed in the window is the run without a window with the
// same options: the same log and world, and the map shows that world.
struct WorldCase {
    std::vector<std::pair<const char*, int>> clicks;  // a choice group and its item
    std::vector<const char*> boxes;                   // check boxes ticked
    Choices choices;
};

class WorldRunTest : public Form1Test, public testing::WithParamInterface<WorldCase> {};

TEST_P(WorldRunTest, IsTheRunWithoutAWindowWithTheSameOptions) {
    for (const auto& [group, item] : GetParam().clicks)
        form_.findChild<common::ui::ChoiceGroup*>(group)->Item(item)->click();
    for (const char* box : GetParam().boxes) form_.findChild<QCheckBox*>(box)->click();
    ClickStart(11);

    const auto world = std::make_unique<World>();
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
        WorldCase{{{"RadioGroup2", 1}, {"VacanciesGroup", 0}},
                  {"CheckBox1", "UntilSettledBox"},
                  Choices{.minimum = 0.5, .lifeTime = true, .vacancies = 0.05, .untilSettled = true}}));

TEST_F(Form1Test, APaintAfterARunShowsTheRunsFinalWorldAndKeepsIt) {
    form_.RadioGroup1->Item(0)->click();
    form_.BitBtn1Click();
    const World after = form_.Model();
    ASSERT_NO_FATAL_FAILURE(ExpectAnExposeKeepsWhatItShows());
    EXPECT_TRUE(SameResidents(form_.Model(), after));
}

TEST_F(Form1Test, StartAndTheChoicesTakeNoInputDuringARun) {
    struct State {
        bool start, rounds, minimum, lifeTime, end, speed;
    };
    State during{};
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
    for (QWidget* input : std::vector<QWidget*>{form_.BitBtn1, form_.RadioGroup1, form_.RadioGroup2,
                                                form_.CheckBox1})
        EXPECT_TRUE(input->isEnabled()) << input->objectName().toStdString();
}

// Enter while a choice group, the check box or a counter field has the focus clicks End.
class EnterTest : public Form1Test, public testing::WithParamInterface<const char*> {};

TEST_P(EnterTest, ClosesTheWindowLikeEnd) {
    ASSERT_NO_FATAL_FAILURE(PressEnterOn(form_, GetParam()));
    EXPECT_FALSE(form_.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Form1, EnterTest,
                         testing::Values("RadioGroup1", "RadioGroup2", "CheckBox1", "Edit2"));

}  // namespace
}  // namespace sortgrid
