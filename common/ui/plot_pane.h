#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/measure_table.h"
#include "io/record.h"
#include "ui/layout.h"

class QChart;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;
class QTemporaryDir;
class QValueAxis;

namespace common {
class Canvas;
class CaptionStrip;
class MovieWriter;
}  // namespace common

namespace common::ui {

/// Which of the plot's two value axes a measure is drawn against (measure_table.h).
using PlotScale = common::PlotScale;

/// One measure of a run as the pane shows it.
struct PlotMeasure {
    QString name;  // the curve's name in the legend and the number's caption
    PlotScale scale = PlotScale::kLeft;
    int decimals = 0;  // of the number shown under the plot
};

/// One value axis: its title and the range it opens with. A growing axis widens to a round
/// number when a value falls outside; a fixed one keeps its range (values outside are cut off).
struct PlotAxis {
    QString title;
    double lowest = 0.0;
    double highest = 1.0;
    bool grows = true;
};

/// What a plot pane shows: the run's measures against round or step.
struct PlotSetup {
    /// "round" or "step": the horizontal axis' title (capitalised) and the word of the stop line.
    QString unit;
    PlotAxis left;
    PlotAxis right;  // unused when no measure is drawn against it
    std::vector<PlotMeasure> measures;
};

/// The plot of a program's measure table: its unit, and each measure by its column, its scale
/// and the decimals of its kind, against the axes `left` and `right`.
template <typename Row, std::size_t N>
PlotSetup PlotSetupOf(const MeasureTable<Row, N>& table, PlotAxis left, PlotAxis right) {
    const auto text = [](std::string_view view) {
        return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
    };
    PlotSetup setup{.unit = text(table.unit), .left = left, .right = right, .measures = {}};
    for (const Measure<Row>& measure : table.measures) {
        if (table.Reported(measure))
            setup.measures.push_back({text(measure.column), measure.scale, Decimals(measure.kind)});
    }
    return setup;
}

/// The plot pane's width, and its margin to the fixed layout and to the window's edges.
inline constexpr int kPlotPaneWidth = 380;
inline constexpr int kPlotPaneMargin = 8;

/// The screen a window must fit whole, frame included: a classroom projector's.
inline constexpr int kSmallScreenWidth = 1024;
inline constexpr int kSmallScreenHeight = 768;

/// Where a window's plot pane lies: right of the client area of the window's layout table and
/// as tall as it, so that the window grows by the pane and nothing of the layout moves; as wide
/// as kPlotPaneWidth, or narrower where the window would not fit a small screen otherwise.
constexpr ControlPlace PlotPanePlace(const FormPlace& form) {
    const int clientWidth = form.outer.width - kFrameWidth;
    const int clientHeight = form.outer.height - kFrameHeight;
    const int room = kSmallScreenWidth - form.outer.width - 2 * kPlotPaneMargin;
    return ControlPlace{clientWidth + kPlotPaneMargin, kPlotPaneMargin,
                        room < kPlotPaneWidth ? room : kPlotPaneWidth,
                        clientHeight - 2 * kPlotPaneMargin};
}

/// A measures table as "Save data..." writes it: `header`, a line end, then `rows` (each
/// ending in its line end).
QByteArray MeasuresTable(std::string_view header, const std::string& rows);

/// A measure as the pane takes it: its value, or NaN (no point, an empty number) where the run
/// has none.
template <typename T>
double PlotValue(const std::optional<T>& value) {
    return value ? static_cast<double>(*value) : std::nan("");
}

/// The live plot of a run, beside a window's fixed layout: the measures drawn as curves
/// against round or step (a legend, the horizontal axis and one or two value axes titled), the
/// latest value of every measure as a number under the plot, and the buttons "Pause" /
/// "Continue", "Stop run", "Save picture...", "Save data...", "Record" and "Save movie...".
///
/// "Record" (a toggle, before a run) records the next run as it is drawn: at every Append the
/// movie source's picture becomes a frame, copied into a small queue and encoded as a GIF of
/// exact colours on a thread of its own (MovieWriter), so the window keeps drawing and the
/// memory stays that of a few frames however long the run; when the queue is full the run
/// waits for the encoder rather than drop a frame. When the run ends the toggle goes off, and
/// "Save movie..." saves the recording as .gif (copied), .mp4 or .webm (encoded frame by frame).
///
/// The run calls Append() once per round or step; that only stores the point, so it costs a
/// few nanoseconds. Flush() (the run pump's frame, through SimulationForm::RefreshScreen) hands
/// the curves to the chart, which then redraws once; during a run at most ten times a second,
/// so that the plot costs the fastest run little; outside a run at once.
///
/// The pane does not run anything itself: SimulationForm::AddPlotPane wires its buttons to the
/// run pump, and the window gives it the picture and the data to save.
class PlotPane : public QWidget {
    Q_OBJECT

  public:
    explicit PlotPane(PlotSetup setup, QWidget* parent = nullptr);
    ~PlotPane() override;

    const PlotSetup& Setup() const { return setup_; }

    /// Starts fresh curves and blanks the numbers (on the screen at the next Flush()).
    void Clear();
    /// The measures at round or step `x`, one value per measure of the setup in its order; NaN
    /// where a measure has no value (no point, a blank number). Shown at the next Flush().
    void Append(double x, std::span<const double> values);
    /// Puts the points appended since the last flush on the chart and the latest values under
    /// it, and widens the axes where the points need it. During a run (SetRunning(true)) does
    /// nothing within a tenth of a second of the last time it did (a fresh run's curves, too,
    /// appear by then); every flush outside a run shows everything.
    void Flush();
    /// Flush() without the wait during a run: the screen shows every point now.
    void FlushNow();

    /// During a run Pause and Stop run take clicks, and "Save picture..." and "Save data..." only
    /// while paused (they save what is shown so far); outside one the other way round, "Save
    /// data..." once a run has started. "Record" and "Save movie..." wait for the run's end. A
    /// run starts unpaused.
    void SetRunning(bool running);
    bool Paused() const { return paused_; }
    /// Shows the running run as paused or going on (Pause / Continue), as the form has held or
    /// released it (Step); emits nothing.
    void ShowPaused(bool paused);

    /// What "Save picture..." writes as PNG, and what "Save data..." writes (CSV text).
    void SetPictureSource(std::function<QImage()> picture);
    void SetDataSource(std::function<QByteArray()> csv);
    /// The record written beside each saved file (FILE.json); nothing is written when it gives
    /// nothing.
    void SetRecordSource(std::function<std::optional<common::Record>()> record);
    /// What a movie's caption names: the program, and the run's parameters as one text.
    void SetMovieCaption(std::string program, std::function<std::string()> parameters);
    /// What "Record" takes a frame of at every Append, and the movie's frames a second (the
    /// Movie row's choice opens with it; its size and caption are chosen there too).
    void SetMovieSource(std::function<const common::Canvas&()> picture, double fps);
    /// Writes the picture (PNG) or the data (CSV) to `path`, whole or not at all, as every output
    /// of the programs is written (OutputFile: through a symbolic link to the file it names, a
    /// device or a pipe as it is), and its record beside it (SetRecordSource), except beside a
    /// device or a pipe or in /dev, /proc or /sys. The name must end in .png or .csv (a device or
    /// a pipe, which has no such name, is written as it is). A file already there is replaced:
    /// the file dialog has asked. When a write fails or the name is refused, says so in a message
    /// box and returns false; the pane and the run keep everything, and nothing stands replaced.
    bool SavePictureTo(const QString& path);
    bool SaveDataTo(const QString& path);
    /// "Save grid..." (shown once a grid source is given): the world's cells as CSV, like Save
    /// data... (outside a run or while paused).
    void SetGridSource(std::function<QByteArray()> csv);
    bool SaveGridTo(const QString& path);
    /// The line under the buttons that confirms the last save.
    QString SaveStatus() const;
    /// Saves the last recorded run to `path` in the format its extension names (.mp4, .webm,
    /// .gif), written to PATH.partial and renamed when complete, and beside it the record of the
    /// run that was recorded (as that run ended), whatever ran since. Another extension, or a
    /// write that fails, is told in a message box and leaves nothing under the name.
    bool SaveMovieTo(const QString& path);
    /// Whether a recorded run waits to be saved.
    bool HasMovie() const { return movieFrames_ > 0; }
    /// Whether the recording has not been saved yet (the window asks before it closes).
    bool HasUnsavedMovie() const { return HasMovie() && !movieSaved_; }

    // For tests and screenshots.
    /// The curve of the measure at `index` in the setup; nullptr when it is not drawn.
    QLineSeries* Curve(std::size_t index) const { return curves_.at(index); }
    /// The number shown for the measure at `index`.
    QString ValueText(std::size_t index) const;
    QValueAxis* HorizontalAxis() const { return xAxis_; }
    QValueAxis* Axis(PlotScale scale) const;
    QPushButton* PauseButton() const { return pause_; }
    QPushButton* StopButton() const { return stop_; }
    QPushButton* SavePictureButton() const { return savePicture_; }
    QPushButton* SaveDataButton() const { return saveData_; }
    QPushButton* RecordButton() const { return record_; }
    QPushButton* SaveMovieButton() const { return saveMovie_; }
    QPushButton* StepButton() const { return step_; }
    QPushButton* SettingsButton() const { return settings_; }
    QPushButton* ViewButton() const { return enlarge_; }
    QPushButton* SaveGridButton() const { return saveGrid_; }
    QPushButton* SweepButton() const { return sweep_; }
    QSpinBox* MovieFpsBox() const { return movieRate_; }
    QComboBox* MovieSizeBox() const { return movieSize_; }
    QCheckBox* MovieCaptionBox() const { return movieCaption_; }

  signals:
    /// Pause (true) or Continue (false) was clicked.
    void PauseToggled(bool paused);
    void StopClicked();
    /// "Step" (before a run or while paused): one more round or step, then pause.
    void StepClicked();
    /// "Settings": the settings panel in the pane's place.
    void SettingsClicked();
    /// "Enlarge map...": the map viewer.
    void ViewClicked();
    /// "Sweep...": the sweep dialog.
    void SweepClicked();

  private:
    /// The range of one axis and whether the points of the last flushes left it.
    struct Range {
        double lowest, highest;
        bool changed = false;
    };

    void MakeChart();
    void MakeNumbers(QWidget* box);
    void MakeButtons(QWidget* box);
    void OnPause();
    void SavePicture();
    void SaveData();
    void SaveMovie();
    void SaveGrid();
    /// The recording's frame of the picture at round or step `x`, scaled and captioned as the
    /// Movie row says.
    void AddMovieFrame(double x);
    /// Says on the status line that `what` ("Save picture") wrote `path`.
    void ConfirmSave(const QString& what, const QString& path);
    void StartRecording();
    void FinishRecording();
    /// Enables the buttons for what the pane holds and whether a run goes on or waits.
    void UpdateButtons();
    /// Whether `path` may take a file of the kind `what` names (a name ending in `extension`, or
    /// a device or pipe); otherwise says why in a message box titled `title`.
    bool NameFits(const QString& path, const QString& extension, const QString& what,
                  const QString& title);
    bool WriteFile(const QString& path, const QByteArray& bytes, const QString& what);
    /// Writes `record` as the record of the saved file `path`, unless `path` is a device, a pipe
    /// or in a system folder; a failure is told in a message box titled `what`.
    bool WriteRecordOf(const QString& path, std::optional<common::Record> record,
                       const QString& what);
    void Widen(Range& range, double value, bool grows) const;
    void ApplyRange(QValueAxis* axis, Range& range, bool horizontal);

    PlotSetup setup_;
    QChart* chart_ = nullptr;
    QChartView* view_ = nullptr;
    QValueAxis* xAxis_ = nullptr;
    QValueAxis* leftAxis_ = nullptr;
    QValueAxis* rightAxis_ = nullptr;
    std::vector<QLineSeries*> curves_;    // per measure; nullptr for kNone
    std::vector<QList<QPointF>> points_;  // per measure: the run's points so far
    std::vector<bool> pending_;           // per measure: points not yet on the chart
    std::vector<QLabel*> numbers_;        // per measure
    std::vector<double> latest_;          // per measure: the value to show
    bool latestPending_ = false;
    QElapsedTimer sinceRedraw_;  // since the chart last took the points; invalid: at once
    Range xRange_{0.0, 1.0};
    Range leftRange_{0.0, 1.0};
    Range rightRange_{0.0, 1.0};

    QPushButton* pause_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* savePicture_ = nullptr;
    QPushButton* saveData_ = nullptr;
    QPushButton* record_ = nullptr;
    QPushButton* saveMovie_ = nullptr;
    QPushButton* step_ = nullptr;
    QPushButton* settings_ = nullptr;
    QPushButton* enlarge_ = nullptr;
    QPushButton* saveGrid_ = nullptr;
    QPushButton* sweep_ = nullptr;
    QLabel* status_ = nullptr;
    QSpinBox* movieRate_ = nullptr;
    QComboBox* movieSize_ = nullptr;
    QCheckBox* movieCaption_ = nullptr;
    std::string captionProgram_;
    std::function<std::string()> captionParameters_;
    std::unique_ptr<common::CaptionStrip> caption_;  // of the recording, made at its first frame
    std::vector<std::uint32_t> frame_;               // a captioned frame
    std::function<QByteArray()> grid_;
    bool running_ = false;
    bool paused_ = false;
    bool hasRun_ = false;  // a run has started: there are data to save
    std::function<QImage()> picture_;
    std::function<QByteArray()> data_;
    std::function<std::optional<common::Record>()> recordSource_;  // the saved files' records
    std::function<const common::Canvas&()> moviePicture_;
    double movieFps_ = 10;
    std::unique_ptr<QTemporaryDir> movieFolder_;  // holds the recording
    std::unique_ptr<common::MovieWriter> recording_;  // during a recorded run
    std::int64_t movieFrames_ = 0;  // of the recording that can be saved; 0: none
    bool movieSaved_ = false;       // the recording was saved at least once
    std::optional<common::Record> movieRecord_;  // of the recorded run, as it ended
};

}  // namespace common::ui
