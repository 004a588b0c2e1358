// The crowd window on Qt's offscreen platform: its layout table, a run started by a click,
// the confirmation box after step 75, what survives an expose, and a run recorded as a movie.
#include "form1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "headless_view.h"
#include "io/record.h"
#include "movie/testing/movie_reader.h"
#include "run.h"
#include "testing/subprocess.h"
#include "ui/testing/form_checks.h"
#include "ui/testing/form_test.h"

namespace walkflow {
namespace {

using common::ui::ControlPlace;
using common::ui::SpeedSlider;
using namespace common::ui::checks;  // the checks the window tests share

// Items are looked up by value, so the tests don't depend on where 50 stands in the choice group.
const int kSteps50 = kSteps.window.ItemOf(50);
const int kCrowds50 = kCrowdSize.window.ItemOf(50);

// The log of a run that reached its end. The leading spaces belong to the text and are compared
// too.
const QStringList kSevenLines = {
    "Job Start",       "  Initialize Start", "    GetInitialPosition End", "  Initialize End",
    "  Walking Start", "  Walking End",      "Normal End of Job"};

// A window seeded with 5 and set to small crowds, with help for the boxes that open during a run.
// Start's handler returns only when the run is over, so whatever a test does in the middle of a
// run has to come from a timer.
class Form1Test : public common::ui::checks::FormTest<TForm1> {
  protected:
    Form1Test() : FormTest(5) {
        form_.RadioGroup2->SetItemIndex(kCrowds50);  // small crowds keep the runs short
    }

    /// Calls `answer` with every confirmation box that opens, as soon as it shows.
    void AnswerConfirmBoxes(std::function<void(QMessageBox&)> answer) {
        // Owned by the window, so the timer lives on after this function returns and is deleted
        // with form_.
        auto* watch = new QTimer(&form_);
        // `answer` is captured by value because the timer calls it long after the parameter is
        // gone.
        QObject::connect(watch, &QTimer::timeout, [answer] {
            // A box can exist before it is on the screen; waiting until it is visible lets tests
            // read its final position.
            if (QMessageBox* box = common::ui::OpenConfirmBox(); box != nullptr && box->isVisible())
                answer(*box);
        });
        // Interval 0 fires whenever the event loop has no other events waiting, including the loop
        // that runs while the box is open.
        watch->start(0);
    }

    // The last line is logged at the run's normal end, so a run broken off by End leaves this
    // false.
    bool Finished() const { return form_.Memo1->Lines().endsWith("Normal End of Job"); }
};

// The third name is the parent whose corner the place is measured from: Panel1 for RadioGroup2,
// the window for the others.
constexpr common::ui::LayoutEntry kLayout[] = {
    {"Label1", kLabel1, "Form1"},
    {"PaintBox1", kPaintBox1, "Form1"},
    {"Panel1", kPanel1, "Form1"},
    {"RadioGroup2", kRadioGroup2, "Panel1"},
    {"RadioGroup1", kRadioGroup1, "Form1"},
    {"RadioGroup3", kRadioGroup3, "Form1"},
    {"Memo1", kMemo1, "Form1"},
    {"Edit2", kEdit2, "Form1"},
    {"Edit1", kEdit1, "Form1"},
    {"CheckBox1", kCheckBox1, "Form1"},
    {"BitBtn1", kBitBtn1, "Form1"},
    {"BitBtn2", kBitBtn2, "Form1"},
    {"SpeedSlider", kSpeedSlider, "Form1"},
};

// Checks places both within the parent and in the window: Panel1 stands at (525, 6), so
// RadioGroup2's (26, 13) adds up to (551, 19).
TEST_F(Form1Test, ControlsSitWhereTheLayoutTableSays) {
    // The plot pane beside every control of the table, the Speed slider in free space.
    ASSERT_NO_FATAL_FAILURE(ExpectLayoutBesideThePlotPane(form_, kLayout, kPlotPane, kSpeedSlider));
    // RadioGroup2 at (26, 13) within the panel is at (551, 19) in the window.
    EXPECT_EQ(form_.RadioGroup2->mapTo(&form_, QPoint(0, 0)), QPoint(551, 19));
    EXPECT_EQ(form_.windowTitle(), "Form1");
    EXPECT_EQ(form_.pos(), QPoint(224, 81));
    // 733 x 563 less the frame, grown to show the corridor view whole (44 + 500).
    EXPECT_EQ(form_.height(), 544);
}

TEST_F(Form1Test, ControlsOpenWithTheirCaptionsItemsAndInitialChoices) {
    // The index comes from a default Choices, so this undoes the fixture's choice without
    // repeating the number 200.
    form_.RadioGroup2->SetItemIndex(
        kCrowdSize.window.ItemOf(Choices{}.crowdSize));  // the fixture chose 50 x 2
    // The last two numbers are the columns and the index of the chosen item, counted from 0: item
    // 1 of Steps is 100, item 2 of Crowd Size is 200.
    const ChoiceGroupCase groups[] = {
        {"RadioGroup2", "Crowd Size", {" 50 x 2", "100 x 2", "200 x 2"}, 1, 2},
        {"RadioGroup1", "Steps", {" 50", "100", "200", "500"}, 2, 1},
        {"RadioGroup3", "Crowd Form", {"One Shot", "Cycle"}, 1, 0},
    };
    ExpectChoiceGroups(form_, groups);
    // The values behind the chosen items are checked as well as the items, because the run works
    // with the values.
    EXPECT_EQ(form_.Chosen().steps, 100);
    EXPECT_EQ(form_.Chosen().crowdSize, 200);
    EXPECT_EQ(form_.Chosen().crowdForm, CrowdForm::OneShot);

    EXPECT_EQ(form_.Label1->text(), "Crowd Behavior Simulation");
    EXPECT_EQ(form_.Label1->font().pixelSize(), 24);
    EXPECT_TRUE(form_.Label1->font().bold());
    EXPECT_EQ(form_.Label1->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_FALSE(form_.Label1->autoFillBackground());  // transparent ground
    // The title must fit its place of 325 pixels in this font, or its end would be cut off.
    EXPECT_LE(form_.Label1->sizeHint().width(), kLabel1.width);

    EXPECT_EQ(form_.CheckBox1->text(), "pause");
    EXPECT_TRUE(form_.CheckBox1->isChecked());
    EXPECT_TRUE(form_.Chosen().pause);
    EXPECT_EQ(form_.CheckBox1->font(), common::ui::WindowFont());
    EXPECT_EQ(form_.Memo1->font(), common::ui::WindowFont());
    ExpectStartEndAndEmptyOutputs(form_);
    // The Speed slider opens at about 25 steps a second (the fixture moved this one).
    common::RandomSource random;
    // A second window that no fixture has touched: its slider still stands at the opening rate, 25
    // x 20 = 500 units a second.
    const TForm1 fresh(random);
    EXPECT_DOUBLE_EQ(fresh.Speed->Rate(), 25.0 * kPlacementsPerStep);
}

// No run is started here, so the walls come from the PaintB call at the end of the constructor.
// The pixels are chosen at the edges: (90, 50) is the top of the left wall, (310, 449) the bottom
// of the right one, and (310, 450) lies just below it.
TEST_F(Form1Test, OpensWithTheEmptyCorridorInTheWindowColour) {
    const common::Canvas& canvas = form_.PaintBox1->Canvas();
    ASSERT_EQ(canvas.Width(), kViewWidth);
    ASSERT_EQ(canvas.Height(), kViewHeight);
    const common::Colour ground =
        common::ui::ToColour(common::ui::ThemeColour(common::ui::SystemColour::kWindow));
    EXPECT_EQ(form_.Corridor().Ground(), ground);
    EXPECT_EQ(canvas.Pixel(0, 0), ground);
    EXPECT_EQ(canvas.Pixel(200, 250), ground);
    EXPECT_EQ(canvas.Pixel(90, 50), common::colours::kBlack);
    EXPECT_EQ(canvas.Pixel(310, 449), common::colours::kBlack);
    EXPECT_EQ(canvas.Pixel(310, 450), ground);
}

// Every red pixel lies in the disc box of a crowd-1 walker where it is now, every blue one in
// a crowd-2 walker's: the run left no trail behind its walkers.
void ExpectNoTrail(const common::Canvas& canvas, const World& world) {
    // Counted so that a canvas without walkers cannot pass: with no coloured pixel the loop would
    // have nothing to object to.
    int red = 0;
    int blue = 0;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const common::Colour pixel = canvas.Pixel(x, y);
            // Black outlines, walls and ground give 0 and are skipped; only the coloured insides
            // tell the crowds apart.
            const int crowd = pixel == kCrowdColours[0] ? 1 : pixel == kCrowdColours[1] ? 2 : 0;
            if (crowd == 0) continue;
            (crowd == 1 ? red : blue)++;
            bool covered = false;
            // Walkers are numbered from 1, and the search ends at the first disc that covers the
            // pixel.
            for (int walker = 1; walker <= world.crowdSize && !covered; ++walker) {
                const Position& at = world.walkerTable[crowd][walker];
                // Rounded with the view's own function, since plain rounding would shift the box
                // for halves: 200.5 goes to 200, not 201.
                const double cx = RoundHalfToEven(at.x);
                const double cy = RoundHalfToEven(at.y);
                // The box is half open, as the ellipse is drawn: a centre at 200 with a reach of 4
                // covers 196 to 203, and 204 is already outside.
                covered = x >= cx - kDiscReach && x < cx + kDiscReach && y >= cy - kDiscReach &&
                          y < cy + kDiscReach;
            }
            // A fatal failure leaves this function at the first stray pixel, so a long trail gives
            // one message instead of hundreds.
            ASSERT_TRUE(covered) << "crowd " << crowd << " colour at " << x << ", " << y;
        }
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);
}

// Compares a run in the window with one that has no window. Equal final places show that drawing
// and pacing neither draw random numbers nor move walkers.
TEST_F(Form1Test, AClickOnStartRunsTheModelWithTheChosenParameters) {
    form_.RadioGroup1->SetItemIndex(kSteps50);
    QTest::mouseClick(form_.BitBtn1, Qt::LeftButton);

    EXPECT_EQ(form_.Memo1->Lines(), kSevenLines);
    // The counters keep their last values: step 50 in Edit1 and walker 50 in Edit2.
    EXPECT_EQ(form_.Edit1->text(), "50");
    EXPECT_EQ(form_.Edit2->text(), "50");
    EXPECT_TRUE(form_.BitBtn1->isEnabled());

    // The same seed and choices without a window end with the walkers in the same places.
    World expected;
    common::RandomSource random(5);
    // A stream without a buffer discards what is written to it, so the comparison run prints
    // nothing.
    std::ostream noLog(nullptr);
    // Fields not named here keep the defaults of Choices, which are also the window's initial
    // choices.
    HeadlessView choices({.steps = 50, .crowdSize = 50}, noLog);
    RunSimulation(expected, random, choices);
    const World& world = form_.Crowds();
    // Fatal, because the loops below would otherwise compare the wrong number of walkers.
    ASSERT_EQ(world.crowdSize, 50);
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        for (int walker = 1; walker <= world.crowdSize; ++walker) {
            // Compared without tolerance: both runs do the same arithmetic on the same random
            // numbers, so any difference means that they parted somewhere.
            EXPECT_EQ(world.walkerTable[crowd][walker].x, expected.walkerTable[crowd][walker].x);
            EXPECT_EQ(world.walkerTable[crowd][walker].y, expected.walkerTable[crowd][walker].y);
        }
    }
    ExpectNoTrail(form_.PaintBox1->Canvas(), world);

    // A second run's lines follow the first's.
    QTest::mouseClick(form_.BitBtn1, Qt::LeftButton);
    // Start does not clear the log, so the list holds both runs, 14 lines in all.
    EXPECT_EQ(form_.Memo1->Lines(), kSevenLines + kSevenLines);
}

// Every run in the window has a seed of its own, named by the records of the files saved after
// it, with which the run without a window repeats it (the walkers end where the window's did):
// --seed's for the first Start, then seeds derived from it; without --seed, seeds from the
// clock.
TEST_F(Form1Test, EachRunIsTheRunWithoutAWindowOfTheSeedItsRecordNames) {
    form_.RadioGroup1->SetItemIndex(kSteps50);
    for (const std::optional<std::uint64_t> given :
         {std::optional<std::uint64_t>(11), std::optional<std::uint64_t>()}) {
        SCOPED_TRACE(given ? "--seed 11" : "no --seed");
        form_.SeedEachRun(random_, common::RunSeeds(given));
        std::vector<std::uint64_t> seeds;
        for (int run = 0; run < 3; ++run) {
            QTest::mouseClick(form_.BitBtn1, Qt::LeftButton);
            ASSERT_TRUE(Finished());
            // The record beside a file saved after the run names the seed.
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            const QString saved = folder.filePath(QStringLiteral("run.csv"));
            ASSERT_TRUE(form_.Plot->Saves().SaveDataTo(saved));
            std::string error;
            const auto record = common::ReadRecord(saved.toStdString() + ".json", error);
            ASSERT_TRUE(record && record->seed) << run << error;
            const std::uint64_t seed = *record->seed;
            if (run == 0 && given) {
                EXPECT_EQ(seed, *given);
            }
            EXPECT_EQ(std::count(seeds.begin(), seeds.end(), seed), 0) << run;
            seeds.push_back(seed);

            World expected;
            common::RandomSource random(seed);
            std::ostream noLog(nullptr);
            HeadlessView choices({.steps = 50, .crowdSize = 50}, noLog);
            RunSimulation(expected, random, choices);
            const World& world = form_.Crowds();
            for (int crowd = 1; crowd <= kCrowds; ++crowd) {
                for (int walker = 1; walker <= world.crowdSize; ++walker) {
                    ASSERT_EQ(world.walkerTable[crowd][walker].x,
                              expected.walkerTable[crowd][walker].x)
                        << run;
                    ASSERT_EQ(world.walkerTable[crowd][walker].y,
                              expected.walkerTable[crowd][walker].y)
                        << run;
                }
            }
        }
    }
}

TEST_F(Form1Test, AnExposeAfterARunKeepsThePictureTheLogAndTheCounters) {
    form_.RadioGroup1->SetItemIndex(kSteps50);
    form_.BitBtn1Click();
    // `canvas` is the live drawing and `picture` a copy of it from before the window is hidden;
    // two references would compare the canvas with itself.
    const common::Canvas& canvas = form_.PaintBox1->Canvas();
    const common::Canvas picture = canvas;
    const Position first = form_.Crowds().walkerTable[1][1];

    // Hiding and showing the window makes Qt paint it anew, which must not disturb the drawing or
    // the state of the run.
    form_.hide();
    form_.show();
    // Showing is asynchronous, so the screen is worth comparing only after the window has really
    // been exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    form_.PaintBox1->repaint();
    QApplication::processEvents();

    // Two separate claims: the drawing itself is unchanged, and the screen shows that drawing.
    EXPECT_TRUE(SamePixels(canvas, picture));
    EXPECT_TRUE(ScreenShowsCanvas(*form_.PaintBox1));
    ExpectNoTrail(canvas, form_.Crowds());
    EXPECT_EQ(form_.Crowds().walkerTable[1][1].x, first.x);
    EXPECT_EQ(form_.Crowds().walkerTable[1][1].y, first.y);
    EXPECT_EQ(form_.Memo1->Lines(), kSevenLines);
    EXPECT_EQ(form_.Edit1->text(), "50");
    EXPECT_EQ(form_.Edit2->text(), "50");
}

// With "pause" ticked, a run of more than 75 steps asks once, after step 75; any answer, and
// closing the box, lets it go on to its end.
class ConfirmTest : public Form1Test,
                    public testing::WithParamInterface<QMessageBox::StandardButton> {};

TEST_P(ConfirmTest, TheBoxAppearsOnceAfterStep75AndAnyAnswerGoesOn) {
    // What the window looked like while the box was open. It is copied inside the callback because
    // the box and the locked controls are gone once the run returns.
    struct Seen {
        QString text, step;
        QPoint position;
        QStringList buttons;
        bool startLocked, choicesLocked, endLive, speedLive;
    };
    std::vector<Seen> seen;
    AnswerConfirmBoxes([&](QMessageBox& box) {
        Seen now{box.text(),
                 form_.Edit1->text(),
                 box.pos(),
                 {},
                 !form_.BitBtn1->isEnabled(),
                 !form_.RadioGroup2->Item(0)->isEnabled() && !form_.CheckBox1->isEnabled(),
                 form_.BitBtn2->isEnabled(),
                 form_.Speed->Slider()->isEnabled()};
        // Qt marks the shortcut letter with '&', and the order of the buttons depends on the
        // platform's style, so both are evened out before comparing.
        for (QAbstractButton* button : box.buttons()) now.buttons << button->text().remove('&');
        now.buttons.sort();
        seen.push_back(now);
        // NoButton stands for closing the frame here; the box has no such button to click.
        if (GetParam() == QMessageBox::NoButton) {
            box.close();  // the frame's close box
        } else {
            // Comes last, since the click answers the box and nothing should be read from it
            // afterwards.
            box.button(GetParam())->click();
        }
    });
    form_.BitBtn1Click();  // 100 steps, "pause" ticked: the window's initial choices

    // Fatal, because the checks below read seen[0]; a count of 2 would mean that the run asked
    // again.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Continue ?");
    // The run is held inside Confirm, so the counter still shows the step after which it asked.
    EXPECT_EQ(seen[0].step, "75");
    EXPECT_EQ(seen[0].position, QPoint(100, 600));
    EXPECT_EQ(seen[0].buttons, (QStringList{"Cancel", "No", "Yes"}));
    // While the run waits, a second Start or a changed choice must be impossible, but End and the
    // speed have to stay within reach.
    EXPECT_TRUE(seen[0].startLocked);
    EXPECT_TRUE(seen[0].choicesLocked);
    EXPECT_TRUE(seen[0].endLive);
    EXPECT_TRUE(seen[0].speedLive);
    EXPECT_EQ(form_.Memo1->Lines(), kSevenLines);
    // The remaining 25 steps were walked whatever the answer was, even No and Cancel.
    EXPECT_EQ(form_.Edit1->text(), "100");
    EXPECT_EQ(common::ui::OpenConfirmBox(), nullptr);
    EXPECT_TRUE(form_.isVisible());
}

// The generator names each case after its answer, so a failure reads "CloseBox" instead of a bare
// index.
INSTANTIATE_TEST_SUITE_P(Form1, ConfirmTest,
                         testing::Values(QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel,
                                         QMessageBox::NoButton),
                         [](const auto& param) {
                             switch (param.param) {
                                 case QMessageBox::Yes:
                                     return "Yes";
                                 case QMessageBox::No:
                                     return "No";
                                 case QMessageBox::Cancel:
                                     return "Cancel";
                                 default:
                                     return "CloseBox";
                             }
                         });

/// The window with a hook into the end of every step.
class StepWatchedForm : public TForm1 {
  public:
    using TForm1::TForm1;
    std::function<void(int step)> onStep;

    void StepDone(const RunState& run, const World& world) override {
        TForm1::StepDone(run, world);
        if (onStep) onStep(run.stepCounter);
    }
};

class ConfirmScreenTest : public common::ui::checks::FormTest<StepWatchedForm> {
  protected:
    ConfirmScreenTest() : FormTest(5) { form_.RadioGroup2->SetItemIndex(kCrowds50); }
};

// When "Continue ?" opens, the screen shows step 75 throughout: the counter, the corridor and the
// numbers under the plot, even when the plot was redrawn just before (its redraws during a run
// are a tenth of a second apart).
TEST_F(ConfirmScreenTest, EverythingOnTheScreenShowsStep75WhenTheBoxOpens) {
    form_.onStep = [&](int step) {
        if (step == 74) form_.RefreshScreen();
    };
    QString step;
    bool corridorShown = false;
    QStringList numbers, numbersOfStep75;
    auto* watch = new QTimer(&form_);
    QObject::connect(watch, &QTimer::timeout, [&, watch] {
        QMessageBox* box = common::ui::OpenConfirmBox();
        if (box == nullptr || !box->isVisible()) return;
        watch->stop();
        step = form_.Edit1->text();
        corridorShown = ScreenShowsCanvas(*form_.PaintBox1);
        const std::size_t count = form_.Plot->Setup().measures.size();
        for (std::size_t i = 0; i < count; ++i) numbers << form_.Plot->Chart().ValueText(i);
        form_.Plot->Chart().FlushNow();  // the run waits: what it has appended is step 75's
        for (std::size_t i = 0; i < count; ++i) numbersOfStep75 << form_.Plot->Chart().ValueText(i);
        box->button(QMessageBox::Yes)->click();
    });
    watch->start(0);
    form_.BitBtn1Click();  // 100 steps, "pause" ticked: the window's initial choices
    EXPECT_EQ(step, "75");
    EXPECT_TRUE(corridorShown);
    EXPECT_EQ(numbers, numbersOfStep75);
    EXPECT_FALSE(numbers.isEmpty());
}

// `stepsItem` is an index into the Steps group, not a number of steps.
struct NoBoxCase {
    int stepsItem;
    bool pause;
};

// The two ways to be spared the question: a run too short to reach step 75, and a long one with
// "pause" unticked.
class NoConfirmTest : public Form1Test, public testing::WithParamInterface<NoBoxCase> {};

// A box that opens by mistake is answered with Yes all the same; otherwise the run would wait for
// ever and the test would hang instead of failing on the count.
TEST_P(NoConfirmTest, TheRunNeverAsks) {
    form_.RadioGroup1->SetItemIndex(GetParam().stepsItem);
    form_.CheckBox1->setChecked(GetParam().pause);
    int boxes = 0;
    AnswerConfirmBoxes([&](QMessageBox& box) {
        ++boxes;
        box.button(QMessageBox::Yes)->click();
    });
    form_.BitBtn1Click();
    EXPECT_EQ(boxes, 0);
    EXPECT_TRUE(Finished());
}

INSTANTIATE_TEST_SUITE_P(Form1, NoConfirmTest,
                         testing::Values(NoBoxCase{kSteps50, true},  // ends before step 75
                                         NoBoxCase{kSteps.window.ItemOf(500), false}),
                         [](const auto& param) {
                             // The two cases differ in `pause`, so that field alone is enough to
                             // name them.
                             return param.param.pause ? "Steps50Ticked" : "Steps500Unticked";
                         });

// End is clicked from within the box's own event loop, with the run still on the call stack below
// it. The run must unwind without its last log line, so the counter stays at 75 and BitBtn1Click
// returns to the test.
TEST_F(Form1Test, EndWhileTheConfirmationBoxIsOpenEndsTheRunAndClosesTheWindow) {
    AnswerConfirmBoxes([&](QMessageBox&) { QTest::mouseClick(form_.BitBtn2, Qt::LeftButton); });
    form_.BitBtn1Click();
    EXPECT_FALSE(Finished());
    EXPECT_EQ(form_.Edit1->text(), "75");
    EXPECT_EQ(common::ui::OpenConfirmBox(), nullptr);
    EXPECT_FALSE(form_.isVisible());
}

// At the Speed slider's default pace Edit2 is seen counting the walkers as they are placed,
// for each crowd size: the frames during the placement show numbers between the first and the
// last.
class PlacementCountTest : public Form1Test, public testing::WithParamInterface<int> {};

TEST_P(PlacementCountTest, Edit2CountsTheWalkersOnTheScreen) {
    const int crowdSize = 50 << GetParam();  // 50, 100, 200 per crowd
    form_.RadioGroup2->SetItemIndex(GetParam());
    // The fixture has moved the slider, so the default pace has to be restored: it is the one
    // under test.
    form_.Speed->Slider()->setValue(SpeedSlider::kDefaultPosition);
    // A set, because several frames may show the same number and it should count once.
    std::set<int> shown;
    auto* watch = new QTimer(&form_);  // fires at every frame of the run
    QObject::connect(watch, &QTimer::timeout, [&] {
        // The timer also fires outside the run, when Edit2 says nothing about placement.
        if (!form_.Running()) return;
        // This log line marks the end of the placement, after which Edit2 no longer counts. Ending
        // the run here saves walking the steps.
        if (form_.Memo1->Lines().contains("    GetInitialPosition End")) {
            form_.BitBtn2->click();  // the placement is over: end the run here
            return;
        }
        // Before the first placement the field is empty, and toInt would turn that into a 0 that
        // was never shown.
        if (!form_.Edit2->text().isEmpty()) shown.insert(form_.Edit2->text().toInt());
    });
    watch->start(0);
    form_.BitBtn1Click();
    // The callback holds references to this test's locals, but the timer belongs to the window and
    // outlives them, so it is stopped here.
    watch->stop();
    // The first and last numbers don't count, as they could be seen even if the field jumped
    // straight from one to the other.
    const auto between =
        std::count_if(shown.begin(), shown.end(), [&](int n) { return n > 1 && n < crowdSize; });
    // A low bar that leaves room for slow frames: 2 x 50 placements at 500 a second take about 0.2
    // seconds.
    EXPECT_GE(between, 3) << "numbers seen: " << shown.size();
}

INSTANTIATE_TEST_SUITE_P(Form1, PlacementCountTest, testing::Values(0, 1, 2),
                         [](const auto& param) {
                             return "CrowdSizeItem" + std::to_string(param.param);
                         });

// Enter on a control that does not take Enter itself clicks End, which closes the window.
class EnterTest : public Form1Test, public testing::WithParamInterface<const char*> {};

// PressEnterOn finds the control by its name. A fatal failure inside it ends only the helper, so
// the macro is needed to stop the test too.
TEST_P(EnterTest, ClosesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(PressEnterOn(form_, GetParam()));
    EXPECT_FALSE(form_.isVisible());
}

// The names do double duty as test names, which works because they consist of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Form1, EnterTest,
                         testing::Values("RadioGroup2", "RadioGroup1", "RadioGroup3", "CheckBox1",
                                         "Edit1", "Edit2"),
                         [](const auto& param) { return std::string(param.param); });

/// Answers every modal dialog as soon as it shows: a message box is closed (its text kept), a
/// file dialog cancelled.
class ModalWatch {
  public:
    // The callback holds `this`, so the watch must not move; its QTimer member already rules out
    // copying. When the watch is destroyed the timer goes with it and the answering stops.
    ModalWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // With no dialog open `modal` is null, and qobject_cast then gives null as well, so
            // neither branch is taken.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // The text is taken before the box is closed, since the box may not exist
                // afterwards.
                text_ = box->text();
                box->close();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                ++cancelled_;
                dialog->reject();
            }
        });
        timer_.start(0);
    }
    const QString& Text() const { return text_; }
    int Cancelled() const { return cancelled_; }

  private:
    QTimer timer_;
    QString text_;
    int cancelled_ = 0;
};

/// ffprobe's "codec,frames" of a movie's video stream.
std::string Probe(const QString& path) {
    // Counting the frames makes ffprobe decode the whole stream instead of relying on the header.
    // The csv form without section names leaves a bare line such as "gif,51".
    const common::testing::Outcome probe = common::testing::RunProgram(
        {.program = "/usr/bin/ffprobe",
         .args = {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                  "stream=codec_name,nb_read_frames", "-of", "csv=p=0", path.toStdString()}});
    // Not fatal, because the ASSERT macros return nothing and cannot be used in a function with a
    // result.
    EXPECT_EQ(probe.status, 0) << probe.err;
    const auto lines = common::testing::Lines(probe.out);
    // No output gives an empty string, which fails the caller's comparison instead of reading past
    // the end.
    return lines.empty() ? std::string() : lines.front();
}

TEST_F(Form1Test, RecordKeepsTheNextRunAndSaveMovieWritesItInTheChosenFormat) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    common::ui::PlotPane& pane = *form_.Plot;
    EXPECT_TRUE(pane.Movie().RecordButton()->isEnabled());
    EXPECT_FALSE(pane.Movie().SaveButton()->isEnabled());  // nothing recorded yet

    form_.RadioGroup1->SetItemIndex(kSteps50);
    QTest::mouseClick(pane.Movie().RecordButton(), Qt::LeftButton);
    ASSERT_TRUE(pane.Movie().RecordButton()->isChecked());
    QTest::mouseClick(form_.BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(Finished());
    EXPECT_FALSE(pane.Movie().RecordButton()->isChecked());  // it records one run
    ASSERT_TRUE(pane.Movie().SaveButton()->isEnabled());

    // A frame at the start and after each of the 50 steps; the last is the window's picture.
    const QString gif = folder.filePath("run.gif");
    ASSERT_TRUE(pane.Movie().SaveTo(gif));
    EXPECT_EQ(Probe(gif), "gif,51");
    const auto movie = common::testing::ReadMovie(gif.toStdString());
    ASSERT_EQ(movie.frames.size(), 51u) << movie.error;
    const common::Canvas& picture = form_.PaintBox1->Canvas();
    const std::vector<std::uint32_t> shown(picture.Bits(),
                                           picture.Bits() + picture.Width() * picture.Height());
    EXPECT_TRUE(movie.frames.back() == shown);
    const QString mp4 = folder.filePath("run.mp4");
    ASSERT_TRUE(pane.Movie().SaveTo(mp4));
    EXPECT_EQ(Probe(mp4), "h264,51");
    const auto encoded = common::testing::ReadMovie(mp4.toStdString());
    ASSERT_EQ(encoded.frames.size(), 51u) << encoded.error;
    EXPECT_GE(
        common::testing::Psnr(shown, common::testing::Shrink(encoded.frames.back(), encoded.width,
                                                             encoded.height, 2)),
        35);

    // A run without Record keeps the last recording.
    QTest::mouseClick(form_.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(pane.Movie().HasRecording());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              (QStringList{"run.gif", "run.gif.json", "run.mp4", "run.mp4.json"}));
}

// The value that `record` gives the parameter `column`, or "(none)".
std::string RecordedValue(const common::Record& record, const std::string& column) {
    // A missing column gives "(none)", so a failed comparison shows that the parameter was absent
    // and not merely different.
    for (const auto& [name, value] : record.parameters)
        if (name == column) return value;
    return "(none)";
}

TEST_F(Form1Test, EverySavedFileGetsTheRecordOfTheLastRun) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    common::ui::PlotPane& pane = *form_.Plot;
    form_.RadioGroup1->SetItemIndex(kSteps50);
    QTest::mouseClick(pane.Movie().RecordButton(), Qt::LeftButton);
    QTest::mouseClick(form_.BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(Finished());
    form_.RadioGroup1->SetItemIndex(kSteps50 + 1);  // a choice made after the run is not the run's

    const std::array<std::pair<const char*, std::function<bool(const QString&)>>, 3> saves{{
        {"run.png", [&](const QString& path) { return pane.Saves().SavePictureTo(path); }},
        {"run.csv", [&](const QString& path) { return pane.Saves().SaveDataTo(path); }},
        {"run.gif", [&](const QString& path) { return pane.Movie().SaveTo(path); }},
    }};
    for (const auto& [name, save] : saves) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(save(path));
        std::string error;
        const auto record = common::ReadRecord(path.toStdString() + ".json", error);
        ASSERT_TRUE(record) << error;
        EXPECT_EQ(record->program, "walkflow");
        EXPECT_EQ(RecordedValue(*record, "steps"), "50");
        EXPECT_EQ(RecordedValue(*record, "crowd_size"), "50");  // the test window's
        EXPECT_EQ(RecordedValue(*record, "no_pause"), "off");
        EXPECT_EQ(record->sha256.size(), 64u);
        EXPECT_FALSE(record->started.empty());
        EXPECT_LE(record->started, record->finished);
    }
}

TEST_F(Form1Test, SaveMovieRefusesOtherExtensionsAndACancelledSaveLeavesNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());  // where the dialog opens
    common::ui::PlotPane& pane = *form_.Plot;
    form_.RadioGroup1->SetItemIndex(kSteps50);
    pane.Movie().RecordButton()->setChecked(true);
    QTest::mouseClick(form_.BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(pane.Movie().HasRecording());

    const ModalWatch watch;
    EXPECT_FALSE(pane.Movie().SaveTo(folder.filePath("run.avi")));
    EXPECT_TRUE(watch.Text().contains(".mp4, .webm or .gif")) << watch.Text().toStdString();
    QTest::mouseClick(pane.Movie().SaveButton(), Qt::LeftButton);
    EXPECT_EQ(watch.Cancelled(), 1);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    QDir::setCurrent(before);
}

}  // namespace
}  // namespace walkflow

namespace walkflow {
namespace {

bool SamePositions(const World& a, const World& b) {
    if (a.crowdSize != b.crowdSize) return false;
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        for (int walker = 1; walker <= a.crowdSize; ++walker) {
            if (a.walkerTable[crowd][walker].x != b.walkerTable[crowd][walker].x ||
                a.walkerTable[crowd][walker].y != b.walkerTable[crowd][walker].y)
                return false;
        }
    }
    return true;
}

// A window opened with values between the items of its choice groups (the command line's
// --steps 80 --crowd-size 137) shows them in its settings and runs its first run as the run
// without a window with the same seed and options.
TEST(Form1Settings, AWindowOpenedWithAnyValuesRunsAsWithoutAWindow) {
    const Choices choices{
        .steps = 80, .crowdSize = 137, .crowdForm = CrowdForm::Cycle, .pause = false};
    common::RandomSource random(7);
    TForm1 form(random, choices);
    random.Pin(7);  // as the program does once the window has drawn its first world
    form.Speed->Slider()->setValue(SpeedSlider::kUnlimitedPosition);
    form.show();
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), -1);
    EXPECT_EQ(form.RadioGroup2->ItemIndex(), -1);
    EXPECT_EQ(form.findChild<common::ui::NumberField*>("crowd-sizeField")->text(), "137");
    form.BitBtn1Click();
    EXPECT_EQ(form.Memo1->Lines(), kSevenLines);
    EXPECT_EQ(form.Edit1->text(), "80");

    World expected;
    common::RandomSource headless(7);
    std::ostream noLog(nullptr);
    HeadlessView view(choices, noLog);
    RunSimulation(expected, headless, view);
    EXPECT_TRUE(SamePositions(form.Crowds(), expected));
}

TEST_F(Form1Test, StepWalksOneStepAtATime) {
    EXPECT_EQ(common::ui::checks::StepThroughHolds(form_, 3),
              (std::vector<QString>{"1", "2", "3"}));
    EXPECT_EQ(form_.Memo1->Lines().back(), "Stopped at step 3");
}

// The corridor enlarged for a projector: a click on a walker says its crowd, place and speed.
TEST_F(Form1Test, TheCorridorViewerTellsWhatAWalkerIs) {
    form_.RadioGroup1->SetItemIndex(kSteps50);
    form_.CheckBox1->setChecked(false);
    form_.Plot->Controls().ViewButton()->click();
    common::ui::MapViewer* viewer = form_.Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->LegendText().contains("crowd 1"));
    form_.BitBtn1Click();
    viewer->SetZoom(2);
    EXPECT_EQ(viewer->Picture().size(), QSize(2 * kViewWidth, 2 * kViewHeight));
    int shown = 0;
    for (int walker = 1; walker <= 50 && shown == 0; ++walker) {
        const Position at = form_.Crowds().walkerTable[1][walker];
        if (at.x < 0 || at.y < 0 || at.x >= kViewWidth || at.y >= kViewHeight) continue;
        viewer->InspectAt(QPoint(static_cast<int>(at.x) * 2, static_cast<int>(at.y) * 2));
        EXPECT_TRUE(viewer->InspectText().contains("of crowd 1 at"))
            << viewer->InspectText().toStdString();
        EXPECT_TRUE(viewer->InspectText().contains("pixels a step"));
        ++shown;
    }
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace walkflow
