#include "ui/simulation_form.h"

#include "ui/example/example_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace common::ui {
namespace {

using example::ExampleForm;

/// The example window with a hook into every cell visit of its run.
class WatchedForm : public ExampleForm {
  public:
    // Runs inside the run's own call stack, before the example handles the cell; skipped while
    // empty.
    std::function<void(int cell)> onCell;
    // Counts on over all runs of the window and is not reset at Start. In the first run, the first
    // cell of round 2 is visit kCells + 1.
    int visits = 0;

    // Counts before calling the hook, so the hook sees visits at 1 on the very first cell.
    void ShowCell(int cell) override {
        ++visits;
        if (onCell) onCell(cell);
        ExampleForm::ShowCell(cell);
    }
};

class FormTest : public testing::Test {
  protected:
    FormTest() {
        // Unlimited speed keeps the runs short, and the wait for exposure makes sure the window is
        // on the screen before a test uses it.
        form_.Speed->Slider()->setValue(SpeedSlider::kUnlimitedPosition);
        form_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form_));
    }

    /// Calls `answer` with the confirmation box as soon as one is open.
    void WhenConfirmBoxOpens(std::function<void(QMessageBox&)> answer) {
        // Belongs to the form and is freed with it, even if no box ever opens. The handler holds
        // copies of watch and answer, because this function has returned long before the box
        // appears.
        auto* watch = new QTimer(&form_);
        QObject::connect(watch, &QTimer::timeout, [watch, answer] {
            if (QMessageBox* box = OpenConfirmBox(); box != nullptr && box->isVisible()) {
                // Stopped before the answer, which may itself run events; otherwise the handler
                // could be entered again for the same box.
                watch->stop();
                answer(*box);
            }
        });
        watch->start(0);
    }

    bool Finished() const { return form_.runLog->Lines().contains("Normal End of Job"); }

    WatchedForm form_;
};

TEST_F(FormTest, ControlsSitWhereTheLayoutTableSaysWithTheirNames) {
    for (const example::NamedPlace& control : example::kLayout) {
        // findChild searches the whole tree, so controls that lie on the panel are found as well.
        const auto* widget = form_.findChild<QWidget*>(control.name);
        ASSERT_NE(widget, nullptr) << control.name;
        const ControlPlace& place = control.place;
        // geometry() is relative to the parent widget, so a control on the panel is measured from
        // the panel's corner, not the form's.
        EXPECT_EQ(widget->geometry(), QRect(place.left, place.top, place.width, place.height))
            << control.name;
    }
    EXPECT_EQ(form_.roundsGroup->parentWidget(), form_.panel);
    EXPECT_EQ(form_.windowTitle(), "Example");
    // The table gives the outer size with the frame, while size() is the client area, hence the
    // subtraction.
    EXPECT_EQ(form_.size(), QSize(example::kForm.outer.width - kFrameWidth,
                                  example::kForm.outer.height - kFrameHeight));
    EXPECT_EQ(form_.pos(), QPoint(example::kForm.outer.left, example::kForm.outer.top));
}

TEST_F(FormTest, ControlsOpenWithTheirCaptionsAndInitialChoices) {
    EXPECT_EQ(form_.roundsGroup->ItemIndex(), 1);
    EXPECT_EQ(form_.roundsGroup->ItemText(1), " 5");
    EXPECT_FALSE(form_.pauseBox->isChecked());
    EXPECT_EQ(form_.startButton->text(), "Start");
    EXPECT_EQ(form_.endButton->text(), "End");
    EXPECT_TRUE(form_.endButton->isDefault());
    EXPECT_EQ(form_.findChild<QLabel*>("RoundLabel")->text(), "Round");
    EXPECT_TRUE(form_.roundCounter->text().isEmpty());
    EXPECT_TRUE(form_.runLog->Lines().isEmpty());
}

TEST(SimulationForm, GrowsItsClientAreaToShowEveryControlWhole) {
    struct TinyForm : SimulationForm {
        // Panel ends at 10 + 150 = 160 across and Panel2 at 60 + 40 = 100 down, so each side of
        // the expected 160 by 100 is set by a different control.
        TinyForm() : SimulationForm(FormPlace{"TinyForm", "Tiny", {0, 0, 100, 100}}) {
            AddPanel("Panel", {10, 10, 150, 20});
            AddPanel("Panel2", {0, 60, 20, 40});
        }
    } form;
    EXPECT_EQ(form.size(), QSize(160, 100));
}

// Enter where the focused control does not take Enter itself clicks End, the default button.
class EnterTest : public FormTest, public testing::WithParamInterface<const char*> {};

TEST_P(EnterTest, OnAControlThatDoesNotTakeEnterClicksTheDefaultButton) {
    QWidget* control = form_.findChild<QWidget*>(GetParam());
    ASSERT_NE(control, nullptr);
    // The keys belong to a radio button inside the group, so the first one stands in for it.
    if (auto* group = qobject_cast<ChoiceGroup*>(control)) control = group->Item(0);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Return);
    // Outside a run End closes the window, so a hidden window shows that it was clicked.
    EXPECT_FALSE(form_.isVisible());
}

INSTANTIATE_TEST_SUITE_P(SimulationForm, EnterTest,
                         testing::Values("RoundsGroup", "PauseBox", "RoundCounter"));

TEST_F(FormTest, EnterInTheRunLogStaysThere) {
    form_.runLog->setFocus();
    QTest::keyClick(form_.runLog, Qt::Key_Return);
    EXPECT_TRUE(form_.isVisible());
}

TEST_F(FormTest, StartRunsTheWholeRunAndShowsItsResults) {
    form_.roundsGroup->SetItemIndex(0);  // 2 rounds
    // The run takes place inside the click, which returns after the last log line.
    QTest::mouseClick(form_.startButton, Qt::LeftButton);
    EXPECT_EQ(form_.runLog->Lines(),
              (QStringList{"Job Start", "Round 1", "Round 2", "Normal End of Job"}));
    // The counters keep the run's last values, 2 for the round and kCells for the cell.
    EXPECT_EQ(form_.roundCounter->text(), "2");
    EXPECT_EQ(form_.cellCounter->text(), QString::number(example::kCells));
    EXPECT_NE(form_.mapBox->Canvas().Pixel(10, 10), colours::kBlack);
    EXPECT_TRUE(form_.isVisible());
}

TEST_F(FormTest, LogLinesReachTheLogByTheNextFrameOfARunAndAtOnceOutsideOne) {
    form_.roundsGroup->SetItemIndex(0);  // 2 rounds
    QStringList atRound2;
    form_.onCell = [&](int) {
        // Lets through only the first cell of round 2, since each round visits kCells cells.
        if (form_.visits != example::kCells + 1) return;
        // A forced frame brings the waiting lines to the log at a known point; otherwise that
        // would depend on the speed of the machine. "Round 2" is not expected yet, because it has
        // not been appended at the round's first cell.
        form_.Pump().Frame();
        atRound2 = form_.runLog->Lines();
    };
    form_.StartClick();
    EXPECT_EQ(atRound2, (QStringList{"Job Start", "Round 1"}));
    const QStringList run{"Job Start", "Round 1", "Round 2", "Normal End of Job"};
    EXPECT_EQ(form_.runLog->Lines(), run);

    // No run is going on, so no later frame would bring this line to the log.
    form_.AppendLog("between runs");
    EXPECT_EQ(form_.runLog->Lines(), run + QStringList{"between runs"});
}

TEST_F(FormTest, InputsAreLockedDuringARunAndFreeAfterIt) {
    struct State {
        bool start, choice, check, end, speed;
    };
    State during{};
    form_.onCell = [&](int) {
        // Overwritten at every visit, so the checks see the state at the last one.
        during = {form_.startButton->isEnabled(), form_.roundsGroup->Item(0)->isEnabled(),
                  form_.pauseBox->isEnabled(), form_.endButton->isEnabled(),
                  form_.Speed->Slider()->isEnabled()};
    };
    form_.StartClick();
    EXPECT_FALSE(during.start);
    EXPECT_FALSE(during.choice);
    EXPECT_FALSE(during.check);
    // End and Speed stay usable, so that a running program can still be ended or slowed down.
    EXPECT_TRUE(during.end);
    EXPECT_TRUE(during.speed);
    EXPECT_TRUE(form_.startButton->isEnabled());
    EXPECT_TRUE(form_.roundsGroup->Item(0)->isEnabled());
    EXPECT_TRUE(form_.pauseBox->isEnabled());
}

// After a run the focus is back on the control that had it before: the run greys Start, the
// choice groups and the check boxes, which moves the focus on to End for the run's duration.
class FocusAfterRunTest : public FormTest, public testing::WithParamInterface<const char*> {};

TEST_P(FocusAfterRunTest, ReturnsToTheControlThatHadItBeforeTheRun) {
    form_.roundsGroup->SetItemIndex(0);  // 2 rounds
    QWidget* control = form_.findChild<QWidget*>(GetParam());
    ASSERT_NE(control, nullptr);
    if (auto* group = qobject_cast<ChoiceGroup*>(control)) control = group->Item(0);
    // As with the group, the focus sits on the inner widget, here the slider, and not on the one
    // found by name.
    if (auto* speed = qobject_cast<SpeedSlider*>(control)) control = speed->Slider();
    control->setFocus();
    // Without this, a control that never took the focus would look like a focus lost by the run.
    ASSERT_EQ(form_.focusWidget(), control);
    form_.StartClick();
    ASSERT_TRUE(Finished());
    EXPECT_EQ(form_.focusWidget(), control);
}

INSTANTIATE_TEST_SUITE_P(SimulationForm, FocusAfterRunTest,
                         testing::Values("StartButton", "RoundsGroup", "PauseBox", "SpeedSlider"));

TEST_F(FormTest, FocusMovedByTheUserDuringARunStaysWhereTheUserPutIt) {
    form_.roundsGroup->SetItemIndex(0);
    form_.startButton->setFocus();
    // The slider is not locked during a run and so can take the focus. The form must then not hand
    // it back to Start, which had it before.
    form_.onCell = [&](int) { form_.Speed->Slider()->setFocus(); };
    form_.StartClick();
    EXPECT_EQ(form_.focusWidget(), form_.Speed->Slider());
}

TEST_F(FormTest, EnterOnStartAfterARunStartsTheNextRunInsteadOfEnding) {
    form_.roundsGroup->SetItemIndex(0);
    form_.activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, and the key
    // clicks below need a widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
    form_.startButton->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the first run
    ASSERT_EQ(form_.visits, 2 * example::kCells);
    // Asks for the focus widget again instead of naming Start, so the key goes where a user's
    // would. Had the focus stayed on End, this Enter would close the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Both runs add to visits: two rounds each, four in all.
    EXPECT_EQ(form_.visits, 4 * example::kCells);
    EXPECT_TRUE(form_.isVisible());
}

// The texts that a run greys read at 3 : 1 or better against their ground on the screen:
// the strongest text pixel of the item's caption against the caption box's commonest colour.
class GreyedOnScreenTest : public FormTest, public testing::WithParamInterface<const char*> {};

TEST_P(GreyedOnScreenTest, ReadsAgainstItsGroundDuringARun) {
    form_.roundsGroup->SetItemIndex(0);
    QAbstractButton* item = form_.findChild<QAbstractButton*>(GetParam());
    // When no button bears the name, the parameter means an item of the group: Item0 the first,
    // otherwise the second.
    if (item == nullptr)
        item = form_.roundsGroup->Item(std::string_view(GetParam()) == "Item0" ? 0 : 1);
    QImage screen;
    bool greyed = false;
    form_.onCell = [&](int) {
        // Takes one picture, at the first visit, and leaves the later ones alone.
        if (!screen.isNull()) return;
        greyed = !item->isEnabled();
        screen = item->grab().toImage();
    };
    form_.StartClick();
    ASSERT_TRUE(greyed);
    QStyleOptionButton option;
    option.initFrom(item);
    option.text = item->text();
    const bool radio = qobject_cast<QRadioButton*>(item) != nullptr;
    // Radio buttons and check boxes have different style elements for the caption's box. The box
    // is clipped to the picture, because pixel() has nothing to read outside it.
    const QRect caption =
        item->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, item) &
        screen.rect();
    std::map<QRgb, int> counts;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right(); ++x) ++counts[screen.pixel(x, y)];
    ASSERT_FALSE(counts.empty());
    // Letters cover less of the box than the space around them, and their smoothed edges spread
    // over many shades, so the commonest colour is the ground.
    const QColor ground(
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first);
    // Starts at 1, the ratio of a colour to itself and the lowest there is. The maximum is wanted
    // because smoothing blends most edge pixels with the ground; only the core of a stroke comes
    // near the text's real colour.
    double strongest = 1.0;
    for (const auto& [pixel, count] : counts)
        strongest = std::max(strongest, ContrastRatio(QColor(pixel), ground));
    EXPECT_GE(strongest, 3.0) << "ground " << ground.name().toStdString();
}

// Items of a choice group on a panel (the panel's ground) and a check box on the form.
INSTANTIATE_TEST_SUITE_P(SimulationForm, GreyedOnScreenTest,
                         testing::Values("Item0", "Item1", "PauseBox"));

TEST_F(FormTest, EndDuringARunEndsItAndClosesTheWindow) {
    form_.roundsGroup->SetItemIndex(3);  // 500 rounds: far longer than the test waits
    form_.onCell = [&](int) {
        if (form_.visits == 1) {
            // Sent through a zero timer, so that the click comes out of the event loop in one of
            // the run's frames, as a user's click would, and not from inside the cell visit.
            QTimer::singleShot(0, [&] { QTest::mouseClick(form_.endButton, Qt::LeftButton); });
        }
    };
    form_.StartClick();
    EXPECT_FALSE(Finished());
    // Only an upper bound, because the frame that serves the click comes sooner or later depending
    // on the machine.
    EXPECT_LT(form_.visits, 500 * example::kCells);
    EXPECT_FALSE(form_.isVisible());
}

TEST_F(FormTest, ACloseRequestDuringARunClosesOnlyAfterTheRunHasUnwound) {
    form_.roundsGroup->SetItemIndex(3);
    bool closedAtOnce = true;
    bool visibleMeanwhile = false;
    form_.onCell = [&](int) {
        if (form_.visits > 1) return;
        QTimer::singleShot(0, [&] {
            // close() gives false when the form does not accept the close event. In a run the form
            // only remembers the wish, and the last check, made after StartClick, shows it carried
            // out.
            closedAtOnce = form_.close();
            visibleMeanwhile = form_.isVisible();
        });
    };
    form_.StartClick();
    EXPECT_FALSE(closedAtOnce);
    EXPECT_TRUE(visibleMeanwhile);
    EXPECT_FALSE(Finished());
    EXPECT_FALSE(form_.isVisible());
}

// Each way of answering the confirmation box lets the run go on to its end.
class ConfirmTest : public FormTest,
                    public testing::WithParamInterface<QMessageBox::StandardButton> {};

TEST_P(ConfirmTest, TheBoxWaitsForAnyAnswerAndTheRunGoesOn) {
    form_.roundsGroup->SetItemIndex(0);
    form_.pauseBox->setChecked(true);
    QString text;
    QPoint position;
    QStringList buttons;
    bool startLocked = false;
    QString roundShown;
    // Notes everything while the box is open and leaves the checks for after the run, when the box
    // is gone.
    WhenConfirmBoxOpens([&](QMessageBox& box) {
        text = box.text();
        position = box.pos();
        // The & marks a shortcut key and is not part of the visible word.
        for (QAbstractButton* button : box.buttons()) buttons << button->text().remove('&');
        startLocked = !form_.startButton->isEnabled();
        roundShown = form_.roundCounter->text();
        // No button answers to NoButton, so box.button() has nothing to give for this case.
        if (GetParam() == QMessageBox::NoButton) {
            box.close();  // the frame's close box
        } else {
            box.button(GetParam())->click();
        }
    });
    form_.StartClick();
    EXPECT_EQ(text, "Continue ?");
    EXPECT_EQ(position, QPoint(kConfirmBoxLeft, kConfirmBoxTop));
    // The style decides the order of the buttons, so they are compared sorted.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Cancel", "No", "Yes"}));
    EXPECT_TRUE(startLocked);
    EXPECT_EQ(roundShown, "1");  // the run waits before round 2
    EXPECT_TRUE(Finished());
    EXPECT_EQ(OpenConfirmBox(), nullptr);
    EXPECT_TRUE(form_.isVisible());
}

INSTANTIATE_TEST_SUITE_P(SimulationForm, ConfirmTest,
                         testing::Values(QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel,
                                         QMessageBox::NoButton));

TEST_F(FormTest, EndWhileTheConfirmationBoxIsOpenEndsTheRunAndCloses) {
    // The window opens with 5 rounds chosen and the box comes up before round 2, so there is still
    // work left that the End click must cut off.
    form_.pauseBox->setChecked(true);
    // Leaves the box unanswered: ending the run has to take it down, which the check for a null
    // OpenConfirmBox() confirms.
    WhenConfirmBoxOpens([&](QMessageBox&) { form_.endButton->click(); });
    form_.StartClick();
    EXPECT_FALSE(Finished());
    EXPECT_EQ(OpenConfirmBox(), nullptr);
    EXPECT_FALSE(form_.isVisible());
}

TEST_F(FormTest, ClosingTheWindowWhileTheConfirmationBoxIsOpenEndsTheRunAndCloses) {
    form_.pauseBox->setChecked(true);
    // Like the End case, but the request comes as a close event and not from the button.
    WhenConfirmBoxOpens([&](QMessageBox&) { form_.close(); });
    form_.StartClick();
    EXPECT_FALSE(Finished());
    EXPECT_FALSE(form_.isVisible());
}

TEST_F(FormTest, ACanvasDrawnDuringARunReachesTheScreenByItsEnd) {
    form_.roundsGroup->SetItemIndex(0);
    form_.StartClick();
    // Lets paint events still waiting after the run be handled before the grab.
    QApplication::processEvents();
    const QImage screen = form_.mapBox->grab().toImage();
    EXPECT_EQ(ToColour(QColor(screen.pixel(10, 10))), form_.mapBox->Canvas().Pixel(10, 10));
}

/// The example window with a plot pane to the right of its layout, which draws the round
/// number at each round.
class PlottedForm : public WatchedForm {
  public:
    static constexpr ControlPlace kPlotPane{440, 4, 280, 310};

    PlottedForm() {
        Plot = AddPlotPane("PlotPane", kPlotPane,
                           PlotSetup{.unit = "round",
                                     .left = {"round", 0.0, 1.0, true},
                                     .right = {},
                                     .measures = {{"round", PlotScale::kLeft, 0}}},
                           *runLog, *roundCounter);
        Plot->Saves().SetPictureSource([this] { return mapBox->Image(); });
        Plot->Saves().SetDataSource([] { return QByteArray("round\n"); });
        Plot->Movie().SetSource([this]() -> const Canvas& { return mapBox->Canvas(); }, 10);
        KeepProvenanceOf("example", [this] {
            return std::vector<std::pair<std::string, std::string>>{
                {"rounds",
                 roundsGroup->ItemText(roundsGroup->ItemIndex()).trimmed().toStdString()}};
        });
    }
    void ShowRound(int round) override {
        WatchedForm::ShowRound(round);
        Plot->Append(round, std::array{static_cast<double>(round)});
    }

    PlotPane* Plot;
};

class PlotFormTest : public testing::Test {
  protected:
    PlotFormTest() {
        form_.Speed->Slider()->setValue(SpeedSlider::kUnlimitedPosition);
        form_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form_));
    }

    bool Finished() const { return form_.runLog->Lines().contains("Normal End of Job"); }

    PlottedForm form_;
};

TEST_F(PlotFormTest, ThePaneLiesRightOfTheLayoutWhichStaysWhereItWas) {
    for (const example::NamedPlace& control : example::kLayout) {
        const ControlPlace& place = control.place;
        EXPECT_EQ(form_.findChild<QWidget*>(control.name)->geometry(),
                  QRect(place.left, place.top, place.width, place.height))
            << control.name;
    }
    const ControlPlace& pane = PlottedForm::kPlotPane;
    EXPECT_EQ(form_.Plot->geometry(), QRect(pane.left, pane.top, pane.width, pane.height));
    // The window widens by just enough for the pane and its margin.
    EXPECT_EQ(form_.width(), pane.Right() + kPlotPaneMargin);
}

/// Calls `last` after `turns` turns of the event loop: a chain of zero timers, each started by
/// the one before.
void AfterEventLoopTurns(int turns, std::function<void()> last) {
    // With 2 turns, a timer makes the call with 1, whose timer makes the call with 0, which runs
    // last. Starting with 0 runs it at once. The lambda holds copies, because its caller has
    // returned by the time it fires.
    if (turns == 0) {
        last();
        return;
    }
    QTimer::singleShot(0, [turns, last] { AfterEventLoopTurns(turns - 1, last); });
}

// While paused, the run makes no progress over many turns of the event loop, and the Speed
// slider still answers.
TEST_F(PlotFormTest, PauseHoldsTheRunWhereItIsAndContinueGoesOnToTheEnd) {
    form_.roundsGroup->SetItemIndex(2);  // 50 rounds
    int visitsAtPause = -1;
    int visitsAtContinue = -1;
    QString pauseText;
    double rateWhilePaused = 0.0;
    form_.onCell = [&](int) {
        if (form_.visits != 1) return;
        form_.Plot->Controls().PauseButton()->click();
        QTimer::singleShot(0, [&] {
            visitsAtPause = form_.visits;
            pauseText = form_.Plot->Controls().PauseButton()->text();
            form_.Speed->Slider()->setValue(0);
            AfterEventLoopTurns(10, [&] {
                rateWhilePaused = form_.Pump().Rate();
                form_.Speed->Slider()->setValue(SpeedSlider::kUnlimitedPosition);
                visitsAtContinue = form_.visits;
                form_.Plot->Controls().PauseButton()->click();
            });
        });
    };
    form_.StartClick();
    EXPECT_EQ(pauseText, "Continue");
    EXPECT_GE(visitsAtPause, 1);
    EXPECT_EQ(visitsAtContinue, visitsAtPause);
    EXPECT_TRUE(std::isfinite(rateWhilePaused));
    EXPECT_TRUE(Finished());
    EXPECT_EQ(form_.visits, 50 * example::kCells);
    EXPECT_EQ(form_.Plot->Chart().Curve(0)->count(), 50);
    EXPECT_EQ(form_.Plot->Controls().PauseButton()->text(), "Pause");
}

/// How a long run is ended in the stop tests: paused first or not, then Stop run or End.
struct Ending {
    const char* name;
    bool pauseFirst;
    bool end;  // End instead of Stop run
};

class StopTest : public PlotFormTest, public testing::WithParamInterface<Ending> {};

// The click comes at the run's first frame (the pump's first tick), before round 1 is over;
// a paused run gets it after some turns of the event loop in its pause.
TEST_P(StopTest, StopEndsTheRunAndKeepsTheWindowReadyWhileEndCloses) {
    form_.roundsGroup->SetItemIndex(3);  // 500 rounds
    form_.onCell = [&](int) {
        if (form_.visits != 1) return;
        if (GetParam().pauseFirst) form_.Plot->Controls().PauseButton()->click();
        AfterEventLoopTurns(GetParam().pauseFirst ? 3 : 1, [&] {
            QPushButton* button =
                GetParam().end ? form_.endButton : form_.Plot->Controls().StopButton();
            QTest::mouseClick(button, Qt::LeftButton);
        });
    };
    form_.StartClick();
    EXPECT_FALSE(Finished());
    EXPECT_EQ(form_.visits, 1);
    if (GetParam().end) {
        EXPECT_FALSE(form_.isVisible());
        EXPECT_FALSE(form_.runLog->Lines().last().startsWith("Stopped"));
        return;
    }
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(form_.runLog->Lines().last(), "Stopped at round 1");
    EXPECT_EQ(form_.Plot->Chart().Curve(0)->count(), 1);  // the stopped run's curves stay
    EXPECT_TRUE(form_.startButton->isEnabled());
    EXPECT_FALSE(form_.Plot->Controls().StopButton()->isEnabled());
    EXPECT_FALSE(form_.Plot->Controls().PauseButton()->isEnabled());

    // Ready for the next Start, which starts fresh curves.
    form_.onCell = nullptr;
    form_.roundsGroup->SetItemIndex(0);  // 2 rounds
    QTest::mouseClick(form_.startButton, Qt::LeftButton);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(form_.runLog->Lines().last(), "Normal End of Job");
    EXPECT_EQ(form_.Plot->Chart().Curve(0)->count(), 2);
}

INSTANTIATE_TEST_SUITE_P(SimulationForm, StopTest,
                         testing::Values(Ending{"Stop", false, false},
                                         Ending{"PauseThenStop", true, false},
                                         Ending{"PauseThenEnd", true, true}),
                         [](const testing::TestParamInfo<Ending>& tested) {
                             return tested.param.name;
                         });

TEST_F(PlotFormTest, StopWhileTheConfirmationBoxIsOpenStopsTheRunAndStaysOpen) {
    form_.pauseBox->setChecked(true);
    auto* watch = new QTimer(&form_);
    QObject::connect(watch, &QTimer::timeout, [&, watch] {
        if (QMessageBox* box = OpenConfirmBox(); box != nullptr && box->isVisible()) {
            watch->stop();
            form_.Plot->Controls().StopButton()->click();
        }
    });
    watch->start(0);
    form_.StartClick();
    EXPECT_FALSE(Finished());
    EXPECT_EQ(OpenConfirmBox(), nullptr);
    EXPECT_EQ(form_.runLog->Lines().last(), "Stopped at round 1");
    EXPECT_TRUE(form_.isVisible());
}

}  // namespace
}  // namespace common::ui

namespace common::ui {
namespace {

/// The value that `record` gives the parameter `column`, or "(none)".
std::string RecordedValue(const Record& record, const std::string& column) {
    for (const auto& [name, value] : record.parameters)
        if (name == column) return value;
    return "(none)";
}

/// The record of the file saved at `path`.
std::optional<Record> RecordOf(const QString& path) {
    std::string error;
    auto record = ReadRecord(RecordPath(path.toStdString()), error);
    EXPECT_TRUE(record) << error;
    return record;
}

// A record says how its run ended: at its end, stopped (Stop run) at a round, or, saved during a
// pause, paused at one; the parameters stay what the run was asked for.
TEST_F(PlotFormTest, TheRecordSaysWhetherTheRunEndedOrWasStoppedOrPausedAndWhere) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    form_.roundsGroup->SetItemIndex(3);  // 500 rounds
    bool savable = false;
    std::optional<Record> paused;
    form_.onCell = [&](int) {
        if (form_.visits != 1) return;
        form_.Plot->Controls().PauseButton()->click();
        QTimer::singleShot(0, [&] {
            savable = form_.Plot->Saves().SavePictureButton()->isEnabled() &&
                      form_.Plot->Saves().SaveDataButton()->isEnabled();
            if (form_.Plot->Saves().SavePictureTo(folder.filePath("paused.png")))
                paused = RecordOf(folder.filePath("paused.png"));
            form_.Plot->Controls().StopButton()->click();
        });
    };
    form_.StartClick();
    ASSERT_EQ(form_.runLog->Lines().last(), "Stopped at round 1");
    EXPECT_TRUE(savable);
    ASSERT_TRUE(paused);
    ASSERT_TRUE(paused->halt);
    EXPECT_EQ(paused->halt->status, "paused");
    EXPECT_EQ(paused->halt->at, 1);

    ASSERT_TRUE(form_.Plot->Saves().SaveDataTo(folder.filePath("stopped.csv")));
    const auto stopped = RecordOf(folder.filePath("stopped.csv"));
    ASSERT_TRUE(stopped && stopped->halt);
    EXPECT_EQ(stopped->halt->status, "stopped");
    EXPECT_EQ(stopped->halt->at, 1);
    EXPECT_FALSE(stopped->complete);
    EXPECT_EQ(RecordedValue(*stopped, "rounds"), "500");

    form_.onCell = nullptr;
    form_.roundsGroup->SetItemIndex(0);  // 2 rounds, to their end
    form_.StartClick();
    ASSERT_TRUE(form_.Plot->Saves().SaveDataTo(folder.filePath("complete.csv")));
    const auto complete = RecordOf(folder.filePath("complete.csv"));
    ASSERT_TRUE(complete);
    EXPECT_FALSE(complete->halt);
    EXPECT_TRUE(complete->complete);
}

// A recording is saved with the record of its own run, whatever ran after it.
TEST_F(PlotFormTest, SaveMovieGivesTheRecordingTheRecordOfTheRunItRecorded) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    form_.roundsGroup->SetItemIndex(0);  // 2 rounds, recorded
    form_.Plot->Movie().RecordButton()->setChecked(true);
    form_.StartClick();
    ASSERT_TRUE(form_.Plot->Movie().HasRecording());
    form_.roundsGroup->SetItemIndex(1);  // 5 rounds, not recorded
    form_.StartClick();
    ASSERT_TRUE(Finished());

    ASSERT_TRUE(form_.Plot->Movie().SaveTo(folder.filePath("run.gif")));
    const auto movie = RecordOf(folder.filePath("run.gif"));
    ASSERT_TRUE(movie);
    EXPECT_EQ(RecordedValue(*movie, "rounds"), "2");
    ASSERT_TRUE(form_.Plot->Saves().SavePictureTo(folder.filePath("run.png")));
    const auto picture = RecordOf(folder.filePath("run.png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(RecordedValue(*picture, "rounds"), "5");
}

/// How the window is closed with a recording, and what the question (if any) is answered.
struct QuitCase {
    const char* name;
    bool saved;         // the recording saved before
    bool endDuringRun;  // End during the recorded run instead of after it
    bool enter;         // Enter on a choice (which clicks End) instead of End
    QMessageBox::StandardButton answer;
    bool asked;
    bool closed;
};

class QuitTest : public PlotFormTest, public testing::WithParamInterface<QuitCase> {};

// Closing the window with a recording not yet saved asks first; No keeps the window and the
// recording, and a run ended by End then counts as stopped.
TEST_P(QuitTest, AnUnsavedRecordingIsAskedAboutBeforeTheWindowCloses) {
    const QuitCase& tested = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    form_.roundsGroup->SetItemIndex(tested.endDuringRun ? 3 : 0);  // 500 or 2 rounds
    form_.Plot->Movie().RecordButton()->setChecked(true);
    form_.onCell = [&](int) {
        if (tested.endDuringRun && form_.visits == 1)
            AfterEventLoopTurns(1, [&] { form_.endButton->click(); });
    };
    int asked = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->objectName() != kQuitBoxName) return;
        ++asked;
        EXPECT_EQ(box->text(), "Quit without saving the recording?");
        box->button(tested.answer)->click();
    });
    watch.start(0);
    form_.StartClick();
    if (tested.endDuringRun) {
        EXPECT_EQ(form_.isVisible(), !tested.closed);
    } else {
        ASSERT_TRUE(Finished());
        if (tested.saved) {
            ASSERT_TRUE(form_.Plot->Movie().SaveTo(folder.filePath("run.gif")));
        }
        if (tested.enter) {
            form_.roundsGroup->Item(0)->setFocus();
            QTest::keyClick(form_.roundsGroup->Item(0), Qt::Key_Return);
        } else {
            QTest::mouseClick(form_.endButton, Qt::LeftButton);
        }
    }
    EXPECT_EQ(asked, tested.asked ? 1 : 0);
    EXPECT_EQ(form_.isVisible(), !tested.closed);
    if (tested.closed) return;
    EXPECT_TRUE(form_.Plot->Movie().HasUnsavedRecording());
    if (tested.endDuringRun) {
        EXPECT_EQ(form_.runLog->Lines().last(), "Stopped at round 1");
        ASSERT_TRUE(form_.Provenance() && form_.Provenance()->halt);
        EXPECT_EQ(form_.Provenance()->halt->status, "stopped");
    }
}

INSTANTIATE_TEST_SUITE_P(
    SimulationForm, QuitTest,
    testing::Values(
        QuitCase{"EndThenNo", false, false, false, QMessageBox::No, true, false},
        QuitCase{"EndThenYes", false, false, false, QMessageBox::Yes, true, true},
        QuitCase{"EnterThenNo", false, false, true, QMessageBox::No, true, false},
        QuitCase{"SavedEnd", true, false, false, QMessageBox::No, false, true},
        QuitCase{"EndDuringTheRunThenNo", false, true, false, QMessageBox::No, true, false},
        QuitCase{"EndDuringTheRunThenYes", false, true, false, QMessageBox::Yes, true, true}),
    [](const testing::TestParamInfo<QuitCase>& tested) { return tested.param.name; });

}  // namespace
}  // namespace common::ui
