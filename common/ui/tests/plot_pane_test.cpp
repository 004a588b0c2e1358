#include "ui/plot_pane.h"

#include <QApplication>
#include <QChartView>
#include <QFile>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QValueAxis>

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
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
    const PlotChart& chart = pane.Chart();
    EXPECT_EQ(chart.HorizontalAxis()->titleText(), "Round");
    EXPECT_EQ(chart.Axis(PlotScale::kLeft)->titleText(), "share");
    EXPECT_EQ(chart.Axis(PlotScale::kRight)->titleText(), "count");
    ASSERT_NE(chart.Curve(0), nullptr);
    EXPECT_EQ(chart.Curve(0)->name(), "similar");
    EXPECT_EQ(chart.Curve(1)->attachedAxes(),
              (QList<QAbstractAxis*>{chart.HorizontalAxis(), chart.Axis(PlotScale::kRight)}));
    EXPECT_EQ(chart.Curve(2), nullptr);

    const PlotPane leftOnly(PlotSetup{
        .unit = "step", .left = {}, .right = {}, .measures = {{"out1", PlotScale::kLeft, 0}}});
    EXPECT_EQ(leftOnly.Chart().Axis(PlotScale::kRight), nullptr);
}

TEST(PlotPane, PointsAndNumbersReachTheChartAtTheFlushAndClearStartsFresh) {
    PlotPane pane(ThreeMeasures());
    PlotChart& chart = pane.Chart();
    const std::vector<double> row0{0.5, kNone, 0.0};
    const std::vector<double> row1{0.625, 7.0, 3.0};
    pane.Append(0, row0);
    pane.Append(1, row1);
    EXPECT_EQ(chart.Curve(0)->count(), 0);  // stored, not yet drawn
    chart.Flush();
    EXPECT_EQ(chart.Curve(0)->points(), (QList<QPointF>{{0, 0.5}, {1, 0.625}}));
    EXPECT_EQ(chart.Curve(1)->points(), (QList<QPointF>{{1, 7.0}}));  // no point where none
    EXPECT_EQ(chart.ValueText(0), QLocale().toString(0.625, 'f', 3));
    EXPECT_EQ(chart.ValueText(1), "7");
    EXPECT_EQ(chart.ValueText(2), "3");

    pane.Append(2, std::vector<double>{0.75, kNone, 1.0});
    chart.Flush();
    EXPECT_EQ(chart.Curve(0)->count(), 3);
    EXPECT_EQ(chart.ValueText(1), "");  // a measure without a value shows blank

    chart.Clear();
    pane.Append(0, row0);
    chart.Flush();
    EXPECT_EQ(chart.Curve(0)->points(), (QList<QPointF>{{0, 0.5}}));
    EXPECT_EQ(chart.Curve(1)->count(), 0);
}

TEST(PlotPane, AGrowingAxisWidensToARoundNumberAndAFixedOneKeepsItsRange) {
    PlotPane pane(ThreeMeasures());
    PlotChart& chart = pane.Chart();
    pane.Append(120, std::vector<double>{1.5, 37.0, 0.0});
    chart.Flush();
    EXPECT_EQ(chart.HorizontalAxis()->max(), 200.0);
    EXPECT_EQ(chart.Axis(PlotScale::kLeft)->max(), 1.0);
    EXPECT_EQ(chart.Axis(PlotScale::kRight)->min(), 0.0);
    EXPECT_EQ(chart.Axis(PlotScale::kRight)->max(), 50.0);

    chart.Clear();
    chart.Flush();
    EXPECT_EQ(chart.HorizontalAxis()->max(), 1.0);
    EXPECT_EQ(chart.Axis(PlotScale::kRight)->max(), 10.0);
}

TEST(PlotPane, PauseAndStopTakeClicksOnlyDuringARunAndPauseTogglesToContinue) {
    PlotPane pane(ThreeMeasures());
    const RunButtons& run = pane.Controls();
    pane.Saves().SetDataSource([] { return QByteArray("x\n"); });
    EXPECT_FALSE(run.PauseButton()->isEnabled());
    EXPECT_FALSE(run.StopButton()->isEnabled());
    EXPECT_FALSE(pane.Saves().SavePictureButton()->isEnabled());  // nothing to save yet

    pane.SetRunning(true);
    EXPECT_TRUE(run.PauseButton()->isEnabled());
    EXPECT_TRUE(run.StopButton()->isEnabled());
    QSignalSpy toggles(&run, &RunButtons::PauseToggled);
    run.PauseButton()->click();
    EXPECT_EQ(run.PauseButton()->text(), "Continue");
    EXPECT_TRUE(run.Paused());
    run.PauseButton()->click();
    EXPECT_EQ(run.PauseButton()->text(), "Pause");
    ASSERT_EQ(toggles.count(), 2);
    EXPECT_EQ(toggles.at(0).at(0).toBool(), true);
    EXPECT_EQ(toggles.at(1).at(0).toBool(), false);

    run.PauseButton()->click();
    pane.SetRunning(false);  // a run ends unpaused
    EXPECT_EQ(run.PauseButton()->text(), "Pause");
    EXPECT_FALSE(run.Paused());
}

// "Save picture..." and "Save data..." take clicks whenever the screen stands still (outside a
// run, or paused), "Save data..." only once a run has made data.
TEST(PlotPane, SaveButtonsTakeClicksWhileTheScreenStandsStillAndSaveDataOnceThereAreData) {
    PlotPane pane(ThreeMeasures());
    SaveControls& saves = pane.Saves();
    saves.SetPictureSource([] { return QImage(2, 2, QImage::Format_RGB32); });
    saves.SetDataSource([] { return QByteArray("x\n"); });
    const auto enabled = [&] {
        return std::pair{saves.SavePictureButton()->isEnabled(),
                         saves.SaveDataButton()->isEnabled()};
    };
    EXPECT_EQ(enabled(), std::pair(true, false)) << "before any run";
    pane.SetRunning(true);
    EXPECT_EQ(enabled(), std::pair(false, false)) << "running";
    pane.Controls().PauseButton()->click();
    EXPECT_EQ(enabled(), std::pair(true, true)) << "paused";
    pane.Controls().PauseButton()->click();
    EXPECT_EQ(enabled(), std::pair(false, false)) << "continued";
    pane.SetRunning(false);
    EXPECT_EQ(enabled(), std::pair(true, true)) << "after the run";
}

// Each part makes its own controls, yet Tab goes from the chart through the buttons as the rows
// read, then the Movie row's choices, Sweep... and Enlarge map... last.
TEST(PlotPane, TabGoesThroughTheControlsInTheirRowsWhicheverPartMadeThem) {
    const PlotPane pane(ThreeMeasures());
    QStringList order;
    QWidget* const first = pane.Chart().View();
    QWidget* widget = first;
    do {
        const QString name = widget->objectName();
        if ((widget->focusPolicy() & Qt::TabFocus) && pane.isAncestorOf(widget) &&
            !name.isEmpty() && !name.startsWith(QStringLiteral("qt_")))
            order << name;
        widget = widget->nextInFocusChain();
    } while (widget != first);
    EXPECT_EQ(order.join(' ').toStdString(),
              "PlotView PauseButton StopButton SavePictureButton SaveDataButton RecordButton "
              "SaveMovieButton StepButton SettingsButton SaveGridButton MovieFps MovieSize "
              "MovieCaption SweepButton ViewButton");
}

/// A pane that saves a 3 x 2 picture and a line of data, with a record.
class SavingPane : public testing::Test {
  protected:
    SavingPane() {
        picture_.fill(Qt::red);
        pane_.Saves().SetPictureSource([this] { return picture_; });
        pane_.Saves().SetDataSource([] { return QByteArray(kData); });
        pane_.Files().SetProvenanceSource([] {
            Record record;
            record.program = "test";
            return std::optional(record);
        });
    }
    static constexpr const char* kData = "round,similar\n0,0.500000\n";
    bool Save(bool picture, const QString& path) {
        return picture ? pane_.Saves().SavePictureTo(path) : pane_.Saves().SaveDataTo(path);
    }
    QStringList Files() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::System); }

    QTemporaryDir folder_;
    QImage picture_{3, 2, QImage::Format_RGB32};
    PlotPane pane_{ThreeMeasures()};
};

/// A name given to a save and whether the save takes it.
struct NameCase {
    const char* name;
    bool picture;  // Save picture..., else Save data...
    bool taken;
};

class SaveNameTest : public SavingPane, public testing::WithParamInterface<NameCase> {};

// The name's extension says what the file is: a picture is PNG, the data CSV, and a name that
// says otherwise is refused with a message, nothing written.
TEST_P(SaveNameTest, TheExtensionMatchesWhatIsWrittenOrTheSaveIsRefused) {
    const NameCase& tested = GetParam();
    const QString path = folder_.filePath(QString::fromUtf8(tested.name));
    const MessageBoxWatch watch;
    EXPECT_EQ(Save(tested.picture, path), tested.taken);
    if (!tested.taken) {
        EXPECT_TRUE(watch.Text().contains(tested.picture ? "must end in .png" : "must end in .csv"))
            << watch.Text().toStdString();
        EXPECT_TRUE(Files().isEmpty()) << Files().join(' ').toStdString();
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (tested.picture) {
        EXPECT_TRUE(bytes.startsWith("\x89PNG"));
    } else {
        EXPECT_EQ(bytes, kData);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlotPane, SaveNameTest,
    testing::Values(NameCase{"map.png", true, true}, NameCase{"MAP.PNG", true, true},
                    NameCase{"map.jpg", true, false}, NameCase{"map", true, false},
                    NameCase{"data.csv", false, true}, NameCase{"data.png", false, false},
                    NameCase{"data.txt", false, false}),
    [](const testing::TestParamInfo<NameCase>& tested) {
        std::string name = tested.param.name;
        for (char& c : name)
            if (c == '.') c = '_';
        return std::string(tested.param.picture ? "Picture_" : "Data_") + name;
    });

// Where a save goes, as every output of the programs: through a symbolic link to the file it
// names, into a pipe as it is; a pipe gets no record beside it.
class SaveTargetTest : public SavingPane, public testing::WithParamInterface<bool> {};

TEST_P(SaveTargetTest, ASymbolicLinkIsWrittenThroughAndStaysALink) {
    const bool picture = GetParam();
    const QString target = folder_.filePath(picture ? "target.png" : "target.csv");
    const QString link = folder_.filePath(picture ? "link.png" : "link.csv");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(Save(picture, link));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(picture ? bytes.startsWith("\x89PNG") : bytes == kData);
    EXPECT_TRUE(QFileInfo::exists(link + ".json"));  // the record of the name saved to
}

TEST_P(SaveTargetTest, APipeIsWrittenAsItIsAndGetsNoRecord) {
    const bool picture = GetParam();
    const std::string pipe = folder_.filePath("pipe").toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Open for reading first (without waiting), so that the save's open does not wait either;
    // the pipe holds what the save writes until it is read.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const bool saved = Save(picture, QString::fromStdString(pipe));
    QByteArray read;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) read.append(buffer, n);
    ::close(reader);
    EXPECT_TRUE(saved);
    struct stat info {};
    ASSERT_EQ(::lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe was replaced";
    EXPECT_EQ(Files(), QStringList{"pipe"});
    if (picture) {
        EXPECT_EQ(QImage::fromData(read, "PNG").convertToFormat(QImage::Format_RGB32), picture_);
    } else {
        EXPECT_EQ(read, kData);
    }
}

TEST_P(SaveTargetTest, ADeviceIsWrittenAsItIsAndGetsNoRecord) {
    ASSERT_TRUE(Save(GetParam(), "/dev/null"));
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_FALSE(QFileInfo::exists("/dev/null.json"));
}

TEST_P(SaveTargetTest, AFullDeviceSaysWhyAndStaysADevice) {
    const MessageBoxWatch watch;
    EXPECT_FALSE(Save(GetParam(), "/dev/full"));
    EXPECT_TRUE(watch.Text().contains("/dev/full")) << watch.Text().toStdString();
    EXPECT_TRUE(watch.Text().contains(QString::fromUtf8(std::strerror(ENOSPC))))
        << watch.Text().toStdString();
    struct stat info {};
    ASSERT_EQ(::stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_FALSE(QFileInfo::exists("/dev/full.json"));
}

// A file in a folder of the system's (here in /dev/shm, a folder of the test's own) is written
// but gets no record: nothing of ours goes into /dev, /proc or /sys uninvited.
TEST_P(SaveTargetTest, AFileInASystemFolderGetsNoRecord) {
    if (!QFileInfo(QStringLiteral("/dev/shm")).isDir()) GTEST_SKIP() << "no /dev/shm here";
    QTemporaryDir system(QStringLiteral("/dev/shm/plot_pane_test-XXXXXX"));
    ASSERT_TRUE(system.isValid());
    const QString path = system.filePath(GetParam() ? "map.png" : "data.csv");
    ASSERT_TRUE(Save(GetParam(), path));
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_FALSE(QFileInfo::exists(path + ".json"));
}

INSTANTIATE_TEST_SUITE_P(PlotPane, SaveTargetTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& tested) {
                             return tested.param ? "Picture" : "Data";
                         });

TEST(PlotPane, SavesThePictureAsPngAndTheDataAsGiven) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.setPixel(1, 1, qRgb(0, 0, 255));
    PlotPane pane(ThreeMeasures());
    pane.Saves().SetPictureSource([&] { return picture; });
    pane.Saves().SetDataSource([] { return QByteArray("round,similar\n0,0.500000\n"); });

    ASSERT_TRUE(pane.Saves().SavePictureTo(folder.filePath("map.png")));
    EXPECT_EQ(QImage(folder.filePath("map.png")).convertToFormat(QImage::Format_RGB32), picture);
    ASSERT_TRUE(pane.Saves().SaveDataTo(folder.filePath("data.csv")));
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
    const QString path = folder.filePath("file/out");

    PlotPane pane(ThreeMeasures());
    pane.Saves().SetPictureSource([] {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::black);
        return image;
    });
    pane.Saves().SetDataSource([] { return QByteArray("round\n0\n"); });
    pane.Append(0, std::vector<double>{0.5, 1.0, 1.0});
    pane.Chart().Flush();

    const MessageBoxWatch watch;
    const bool picture = GetParam();
    EXPECT_FALSE(picture ? pane.Saves().SavePictureTo(path) : pane.Saves().SaveDataTo(path));
    EXPECT_TRUE(watch.Text().startsWith("Cannot write")) << watch.Text().toStdString();
    EXPECT_TRUE(watch.Text().contains(path));
    EXPECT_EQ(pane.Chart().Curve(0)->count(), 1);
}

INSTANTIATE_TEST_SUITE_P(PlotPane, SaveFailureTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& tested) {
                             return tested.param ? "Picture" : "Data";
                         });

}  // namespace
}  // namespace common::ui
