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

#include <sstream>
#include <string>
#include <vector>

#include "canvas/testing/fresh_map.h"
#include "headless_view.h"
#include "run.h"
#include "ui/testing/form_checks.h"
#include "ui/testing/form_test.h"

namespace sortgrid {
namespace {

using common::Canvas;
using common::ui::SystemColour;
using common::ui::ThemeColour;
using common::ui::ToQColor;
using namespace common::ui::checks;  // the checks the window tests share

/// The window with a hook into every visit of its run.
using WatchedForm = IterationWatchedForm<TForm1>;

/// The map of `world` drawn from scratch.
Canvas FreshMap(const World& world) {
    return common::testing::FreshMap<MapDrawing>(kMapWidth, kMapHeight, world);
}

bool SameResidents(const World& a, const World& b) {
    for (int n = 1; n <= kResidents; ++n) {
        const Resident& x = a.Residents()[n];
        const Resident& y = b.Residents()[n];
        if (x.group != y.group || x.row != y.row || x.column != y.column ||
            x.lifetime != y.lifetime)
            return false;
    }
    return true;
}

class Form1Test : public common::ui::checks::FormTest<WatchedForm> {
  protected:
    Form1Test() : FormTest(3) {}
};

TEST_F(Form1Test, ControlsSitWhereTheLayoutTableSays) {
    EXPECT_EQ(form_.windowTitle(), "Populace");
    EXPECT_EQ(form_.pos(), QPoint(227, 60));
    // The layout's client area, grown to the right by the plot pane.
    EXPECT_EQ(form_.size(), QSize(kPlotPane.Right() + common::ui::kPlotPaneMargin,
                                  610 - common::ui::kFrameHeight));
    common::ui::checks::ExpectControlAt(form_, "PlotPane", kPlotPane, "Form1");
    for (const LayoutEntry& control : kLayout) EXPECT_LE(control.place.Right(), kPlotPane.left);
    ASSERT_NO_FATAL_FAILURE(ExpectLayout(form_, kLayout));
    EXPECT_EQ(form_.RadioGroup2->geometry().topLeft(), QPoint(128, 16));
    // The Speed slider lies in free space: it covers no control of the layout.
    ExpectSpeedSliderCoversNoControl(*form_.Speed, kSpeedSlider, kLayout);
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
        {"RadioGroup1", "Rounds", {"1", "50", "100", "200"}, 2, kRoundsChoice.ItemOf(50)},
        {"RadioGroup2", "Minimum", {"0.25", "0.5"}, 1, kMinimumChoice.ItemOf(0.25)},
    };
    ExpectChoiceGroups(form_, groups);

    EXPECT_EQ(form_.CheckBox1->text(), "LifeTime");
    EXPECT_FALSE(form_.CheckBox1->isChecked());
    EXPECT_EQ(form_.CheckBox1->font().pixelSize(), 13);
    EXPECT_TRUE(form_.CheckBox1->font().bold());
    EXPECT_EQ(form_.CheckBox1->palette().color(QPalette::WindowText),
              ToQColor(common::colours::kNavy));

    EXPECT_EQ(form_.BitBtn1->text(), "Start");
    EXPECT_EQ(form_.BitBtn2->text(), "End");
    EXPECT_TRUE(form_.BitBtn2->isDefault());
    EXPECT_FALSE(form_.BitBtn1->isDefault());
    EXPECT_TRUE(form_.Edit1->text().isEmpty());
    EXPECT_TRUE(form_.Edit2->text().isEmpty());
    EXPECT_TRUE(form_.Memo1->Lines().isEmpty());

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

TEST_F(Form1Test, FormCreatePlacesAPopulationAndDrawsIt) {
    int residents = 0;
    for (const std::int32_t n : form_.Model().Grid()) residents += n != 0 ? 1 : 0;
    EXPECT_EQ(residents, kResidents);
    EXPECT_TRUE(SamePixels(form_.MapBox->Canvas(), FreshMap(form_.Model())));
    EXPECT_TRUE(ScreenShowsCanvas(*form_.MapBox));
}

TEST_F(Form1Test, ASeededRunStartedByAClickLogsCountsAndDrawsItsWorld) {
    form_.RadioGroup1->Item(0)->click();  // "1" round
    random_.Pin(11);
    QTest::mouseClick(form_.BitBtn1, Qt::LeftButton);

    common::RandomSource random(11);
    World world;
    std::ostringstream log;
    HeadlessView view(Choices{.rounds = 1}, log);
    RunSimulation(world, random, view);
    const QStringList expected = LogLines(log.str());
    ASSERT_EQ(expected.size(), 2);
    EXPECT_EQ(expected.back(), "Normal End of Job");
    EXPECT_EQ(form_.Memo1->Lines(), expected);
    EXPECT_EQ(form_.Edit1->text(), "1");
    EXPECT_EQ(form_.Edit2->text(), "2000");
    EXPECT_TRUE(SameResidents(form_.Model(), world));
    EXPECT_TRUE(SamePixels(form_.MapBox->Canvas(), FreshMap(form_.Model())));
    EXPECT_TRUE(ScreenShowsCanvas(*form_.MapBox));
    EXPECT_TRUE(form_.isVisible());

    // The log of a second run follows the first one's.
    random_.Pin(11);
    QTest::mouseClick(form_.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(form_.Memo1->Lines(), expected + expected);
}

TEST_F(Form1Test, APaintAfterARunShowsTheRunsFinalWorldAndKeepsIt) {
    form_.RadioGroup1->Item(0)->click();
    form_.BitBtn1Click();
    World after = form_.Model();
    const Canvas picture = form_.MapBox->Canvas();
    const QStringList log = form_.Memo1->Lines();

    // Covered and uncovered: the window system asks for the whole window to be painted.
    form_.hide();
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    form_.MapBox->repaint();

    EXPECT_TRUE(SameResidents(form_.Model(), after));
    EXPECT_TRUE(SamePixels(form_.MapBox->Canvas(), picture));
    EXPECT_TRUE(ScreenShowsCanvas(*form_.MapBox));
    EXPECT_EQ(form_.Memo1->Lines(), log);
    EXPECT_EQ(form_.Edit1->text(), "1");
    EXPECT_EQ(form_.Edit2->text(), "2000");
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
