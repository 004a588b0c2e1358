/*
 * Checks a PlotPane through its public calls: Append stores a row, Flush brings the rows to the
 * curves, axes and number texts, and Clear empties the pane for a new run. Other tests cover the
 * Pause and Stop buttons, which SetRunning unlocks, and saving, which fetches its contents from
 * sources the tests install. Most tests use the setup of ThreeMeasures, where measure 0 is drawn
 * on the left scale, 1 on the right, and 2 has no curve.
 */
#include "ui/plot_pane.h"

#include <QApplication>
#include <QFile>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace common::ui {
namespace {

// NaN in a row marks a measure without a value there.
const double kNone = std::nan("");

/// Two curves on two scales (the left one fixed to 0..1) and a measure shown only as a number.
PlotSetup ThreeMeasures() {
    // The last number of each measure is its count of decimals, so 0.625 shows with three and 7.0
    // as "7". The flag that ends each scale tells whether its axis may grow.
    return PlotSetup{.unit = "round",
                     .left = {"share", 0.0, 1.0, false},
                     .right = {"count", 0.0, 10.0, true},
                     .measures = {{"similar", PlotScale::kLeft, 3},
                                  {"movers", PlotScale::kRight, 0},
                                  {"moved", PlotScale::kNone, 0}}};
}

/// Answers the next message box by closing it, noting its text.
class MessageBoxWatch {
  public:
    // Polls with a zero timer, because the box runs an event loop of its own inside the save call
    // and the test gets control back only when the box is closed. The timer keeps firing in that
    // loop, finds the box as the active modal widget, notes its text and closes it.
    MessageBoxWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text_ = box->text();
                box->close();
            }
        });
        timer_.start(0);
    }
    const QString& Text() const { return text_; }

  private:
    // The handler captures this; as a member, the timer cannot fire after the watch is gone.
    QTimer timer_;
    QString text_;
};

TEST(PlotPane, ShowsTheAxesTitledAndACurvePerDrawnMeasure) {
    const PlotPane pane(ThreeMeasures());
    EXPECT_EQ(pane.HorizontalAxis()->titleText(), "Round");
    EXPECT_EQ(pane.Axis(PlotScale::kLeft)->titleText(), "share");
    EXPECT_EQ(pane.Axis(PlotScale::kRight)->titleText(), "count");
    ASSERT_NE(pane.Curve(0), nullptr);
    EXPECT_EQ(pane.Curve(0)->name(), "similar");
    // A curve hangs on the shared horizontal axis and on the axis of its own scale, so a wide
    // range on one scale does not flatten the curves of the other.
    EXPECT_EQ(pane.Curve(1)->attachedAxes(),
              (QList<QAbstractAxis*>{pane.HorizontalAxis(), pane.Axis(PlotScale::kRight)}));
    // PlotScale::kNone gives a number but no curve, so callers must expect null here.
    EXPECT_EQ(pane.Curve(2), nullptr);

    const PlotPane leftOnly(PlotSetup{
        .unit = "step", .left = {}, .right = {}, .measures = {{"out1", PlotScale::kLeft, 0}}});
    EXPECT_EQ(leftOnly.Axis(PlotScale::kRight), nullptr);
}

TEST(PlotPane, PointsAndNumbersReachTheChartAtTheFlushAndClearStartsFresh) {
    PlotPane pane(ThreeMeasures());
    const std::vector<double> row0{0.5, kNone, 0.0};
    const std::vector<double> row1{0.625, 7.0, 3.0};
    pane.Append(0, row0);
    pane.Append(1, row1);
    EXPECT_EQ(pane.Curve(0)->count(), 0);  // stored, not yet drawn
    pane.Flush();
    EXPECT_EQ(pane.Curve(0)->points(), (QList<QPointF>{{0, 0.5}, {1, 0.625}}));
    EXPECT_EQ(pane.Curve(1)->points(), (QList<QPointF>{{1, 7.0}}));  // no point where none
    // Built with the default locale, so the test also passes where the decimal sign is a comma.
    EXPECT_EQ(pane.ValueText(0), QLocale().toString(0.625, 'f', 3));
    EXPECT_EQ(pane.ValueText(1), "7");
    EXPECT_EQ(pane.ValueText(2), "3");

    pane.Append(2, std::vector<double>{0.75, kNone, 1.0});
    pane.Flush();
    EXPECT_EQ(pane.Curve(0)->count(), 3);
    EXPECT_EQ(pane.ValueText(1), "");  // a measure without a value shows blank

    pane.Clear();
    // The rounds start at 0 again, and none of the three earlier points may remain.
    pane.Append(0, row0);
    pane.Flush();
    EXPECT_EQ(pane.Curve(0)->points(), (QList<QPointF>{{0, 0.5}}));
    EXPECT_EQ(pane.Curve(1)->count(), 0);
}

TEST(PlotPane, AGrowingAxisWidensToARoundNumberAndAFixedOneKeepsItsRange) {
    PlotPane pane(ThreeMeasures());
    // 120 widens the horizontal axis to 200 and 37 takes the right one from 10 to 50. The 1.5 lies
    // above the fixed left scale, which stays at 1.
    pane.Append(120, std::vector<double>{1.5, 37.0, 0.0});
    pane.Flush();
    EXPECT_EQ(pane.HorizontalAxis()->max(), 200.0);
    EXPECT_EQ(pane.Axis(PlotScale::kLeft)->max(), 1.0);
    EXPECT_EQ(pane.Axis(PlotScale::kRight)->min(), 0.0);
    EXPECT_EQ(pane.Axis(PlotScale::kRight)->max(), 50.0);

    pane.Clear();
    // The axes return to their opening ranges too: 1 for the rounds, and the 10 from the setup for
    // the right scale.
    pane.Flush();
    EXPECT_EQ(pane.HorizontalAxis()->max(), 1.0);
    EXPECT_EQ(pane.Axis(PlotScale::kRight)->max(), 10.0);
}

TEST(PlotPane, PauseAndStopTakeClicksOnlyDuringARunAndPauseTogglesToContinue) {
    PlotPane pane(ThreeMeasures());
    pane.SetDataSource([] { return QByteArray("x\n"); });
    EXPECT_FALSE(pane.PauseButton()->isEnabled());
    EXPECT_FALSE(pane.StopButton()->isEnabled());
    EXPECT_TRUE(pane.SaveDataButton()->isEnabled());
    EXPECT_FALSE(pane.SavePictureButton()->isEnabled());  // nothing to save yet

    pane.SetRunning(true);
    EXPECT_TRUE(pane.PauseButton()->isEnabled());
    EXPECT_TRUE(pane.StopButton()->isEnabled());
    EXPECT_FALSE(pane.SaveDataButton()->isEnabled());
    // Records each signal with its argument, true for a pause and false for a continue.
    QSignalSpy toggles(&pane, &PlotPane::PauseToggled);
    pane.PauseButton()->click();
    EXPECT_EQ(pane.PauseButton()->text(), "Continue");
    EXPECT_TRUE(pane.Paused());
    pane.PauseButton()->click();
    EXPECT_EQ(pane.PauseButton()->text(), "Pause");
    ASSERT_EQ(toggles.count(), 2);
    EXPECT_EQ(toggles.at(0).at(0).toBool(), true);
    EXPECT_EQ(toggles.at(1).at(0).toBool(), false);

    // Pauses once more, so that the end of the run has a pause to undo.
    pane.PauseButton()->click();
    pane.SetRunning(false);  // a run ends unpaused
    EXPECT_EQ(pane.PauseButton()->text(), "Pause");
    EXPECT_FALSE(pane.Paused());
}

TEST(PlotPane, SavesThePictureAsPngAndTheDataAsGiven) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // One blue pixel in the lower row, so a picture saved upside down would not compare equal.
    picture.setPixel(1, 1, qRgb(0, 0, 255));
    PlotPane pane(ThreeMeasures());
    pane.SetPictureSource([&] { return picture; });
    pane.SetDataSource([] { return QByteArray("round,similar\n0,0.500000\n"); });

    ASSERT_TRUE(pane.SavePictureTo(folder.filePath("map.png")));
    // QImage's comparison also looks at the format, and a PNG may load in another one than it was
    // saved from.
    EXPECT_EQ(QImage(folder.filePath("map.png")).convertToFormat(QImage::Format_RGB32), picture);
    ASSERT_TRUE(pane.SaveDataTo(folder.filePath("data.csv")));
    QFile saved(folder.filePath("data.csv"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "round,similar\n0,0.500000\n");
}

// A write that cannot be made says so and changes nothing: the pane keeps its curves.
class SaveFailureTest : public testing::TestWithParam<bool> {};

TEST_P(SaveFailureTest, SaysSoInAMessageBoxAndKeepsThePlot) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile blocker(folder.filePath("file"));  // a file where the path needs a folder
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Takes the plain file as a folder, so the write fails whatever rights the user running the
    // tests has.
    const QString path = folder.filePath("file/out");

    PlotPane pane(ThreeMeasures());
    pane.SetPictureSource([] {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::black);
        return image;
    });
    pane.SetDataSource([] { return QByteArray("round\n0\n"); });
    pane.Append(0, std::vector<double>{0.5, 1.0, 1.0});
    pane.Flush();

    // Must exist before the save call, which does not return until the message box is closed.
    const MessageBoxWatch watch;
    const bool picture = GetParam();
    EXPECT_FALSE(picture ? pane.SavePictureTo(path) : pane.SaveDataTo(path));
    EXPECT_TRUE(watch.Text().startsWith("Cannot write")) << watch.Text().toStdString();
    EXPECT_TRUE(watch.Text().contains(path));
    EXPECT_EQ(pane.Curve(0)->count(), 1);
}

INSTANTIATE_TEST_SUITE_P(PlotPane, SaveFailureTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& tested) {
                             return tested.param ? "Picture" : "Data";
                         });

}  // namespace
}  // namespace common::ui
