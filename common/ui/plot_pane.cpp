#include "ui/plot_pane.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QValueAxis>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "canvas/canvas.h"
#include "movie/caption_strip.h"
#include "movie/movie_copy.h"
#include "movie/movie_format.h"
#include "movie/movie_writer.h"
#include "io/output_file.h"

namespace common::ui {

namespace {

constexpr const char* kPauseText = "Pause";
constexpr const char* kContinueText = "Continue";
constexpr int kNumberColumns = 2;  // measures side by side under the plot
// During a run the chart and the numbers follow the points at most this often: a chart redraw
// costs milliseconds, and ten a second read as live.
constexpr qint64 kRunRedrawMilliseconds = 100;

/// The smallest of 1, 2, 5 times a power of ten that is at least `value` (> 0).
double RoundUp(double value) {
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power >= value * (1.0 - 1e-12)) return step * power;
    }
    return 10.0 * power;
}

/// Ticks for a span of 1, 2 or 5 times a power of ten: fifths, or quarters for 2.
double TickInterval(double span) {
    const double power = std::pow(10.0, std::floor(std::log10(span) + 1e-12));
    const bool two = std::abs(span / power - 2.0) < 1e-9;
    return span / (two ? 4.0 : 5.0);
}

QString Capitalised(const QString& word) {
    return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

/// The file dialog's answer to "where to save" (empty when cancelled), opening on the program's
/// name with `suffix` in the working folder; a name typed without an extension gets `suffix`.
/// The dialog asks before it names a file that exists.
QString AskSavePath(QWidget* parent, const QString& caption, const QString& suffix,
                    const QString& filter) {
    QFileDialog dialog(parent, caption,
                       QDir::current().filePath(QCoreApplication::applicationName() +
                                                QStringLiteral(".") + suffix),
                       filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

/// A device or a pipe (through any symbolic link): written as it is, and given no record.
bool IsDeviceOrPipe(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

/// The file that `path` names: `path`, or what its symbolic links lead to, so that a save
/// through a link writes the file it names and leaves the link a link.
std::string LinkedFile(const std::string& path) {
    std::filesystem::path file(path);
    std::error_code error;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(file, error); ++hops) {
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) break;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file.string();
}

/// Whether the file `path`, or the folder that its record would go into, lies in a folder of
/// the system's (/dev, /proc, /sys), however links lead there; no record goes there.
bool InSystemFolder(const std::string& path) {
    const auto inside = [](const std::filesystem::path& place) {
        const std::string text = place.lexically_normal().string() + "/";
        for (const std::string_view folder : {"/dev/", "/proc/", "/sys/"})
            if (text.starts_with(folder)) return true;
        return false;
    };
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error) return false;
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(full.parent_path(), error);
    const std::filesystem::path file = std::filesystem::weakly_canonical(full, error);
    return inside(full) || inside(folder) || inside(file);
}

}  // namespace

QByteArray MeasuresTable(std::string_view header, const std::string& rows) {
    QByteArray table(header.data(), static_cast<qsizetype>(header.size()));
    table.append('\n');
    table.append(rows.data(), static_cast<qsizetype>(rows.size()));
    return table;
}

PlotPane::PlotPane(PlotSetup setup, QWidget* parent)
    : QWidget(parent),
      setup_(std::move(setup)),
      points_(setup_.measures.size()),
      pending_(setup_.measures.size(), false),
      latest_(setup_.measures.size(), std::nan("")),
      xRange_{0.0, 1.0},
      leftRange_{setup_.left.lowest, setup_.left.highest},
      rightRange_{setup_.right.lowest, setup_.right.highest} {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    MakeChart();
    column->addWidget(view_, 1);
    auto* numbers = new QWidget(this);
    MakeNumbers(numbers);
    column->addWidget(numbers);
    auto* buttons = new QWidget(this);
    MakeButtons(buttons);
    column->addWidget(buttons);
    SetRunning(false);
}

PlotPane::~PlotPane() = default;

void PlotPane::MakeChart() {
    chart_ = new QChart();
    chart_->setBackgroundRoundness(0);
    chart_->setMargins(QMargins(2, 2, 2, 2));
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->legend()->setFont(font());

    const auto addAxis = [&](const QString& title, Qt::Alignment side) {
        auto* axis = new QValueAxis();
        axis->setTitleText(title);
        axis->setTitleFont(font());
        axis->setLabelsFont(font());
        axis->setLabelFormat(QStringLiteral("%g"));
        axis->setTickType(QValueAxis::TicksDynamic);
        chart_->addAxis(axis, side);
        return axis;
    };
    xAxis_ = addAxis(Capitalised(setup_.unit), Qt::AlignBottom);
    leftAxis_ = addAxis(setup_.left.title, Qt::AlignLeft);
    bool anyRight = false;
    for (const PlotMeasure& measure : setup_.measures)
        anyRight |= measure.scale == PlotScale::kRight;
    if (anyRight) rightAxis_ = addAxis(setup_.right.title, Qt::AlignRight);

    for (const PlotMeasure& measure : setup_.measures) {
        if (measure.scale == PlotScale::kNone) {
            curves_.push_back(nullptr);
            continue;
        }
        auto* curve = new QLineSeries();
        curve->setName(measure.name);
        chart_->addSeries(curve);
        curve->attachAxis(xAxis_);
        curve->attachAxis(measure.scale == PlotScale::kLeft ? leftAxis_ : rightAxis_);
        curves_.push_back(curve);
    }
    xRange_.changed = leftRange_.changed = rightRange_.changed = true;
    ApplyRange(xAxis_, xRange_, true);
    ApplyRange(leftAxis_, leftRange_, false);
    if (rightAxis_ != nullptr) ApplyRange(rightAxis_, rightRange_, false);

    view_ = new QChartView(chart_, this);
    view_->setObjectName(QStringLiteral("PlotView"));
    // Plain lines: a run's curves of a few thousand points draw several times faster without
    // antialiasing.
    view_->setRenderHint(QPainter::Antialiasing, false);
    view_->setFrameStyle(QFrame::NoFrame);
}

void PlotPane::MakeNumbers(QWidget* box) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    for (std::size_t i = 0; i < setup_.measures.size(); ++i) {
        const int row = static_cast<int>(i) / kNumberColumns;
        const int column = static_cast<int>(i) % kNumberColumns * 2;
        auto* caption = new QLabel(setup_.measures[i].name, box);
        auto* number = new QLabel(box);
        number->setObjectName(setup_.measures[i].name + QStringLiteral("Value"));
        number->setTextFormat(Qt::PlainText);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, row, column);
        grid->addWidget(number, row, column + 1);
        numbers_.push_back(number);
    }
    for (int column = 1; column < kNumberColumns * 2; column += 2)
        grid->setColumnStretch(column, 1);
}

void PlotPane::MakeButtons(QWidget* box) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto addButton = [&](const char* name, const char* text, int row, int column) {
        auto* button = new QPushButton(QString::fromUtf8(text), box);
        button->setObjectName(QString::fromUtf8(name));
        button->setAutoDefault(false);
        grid->addWidget(button, row, column);
        return button;
    };
    pause_ = addButton("PauseButton", kPauseText, 0, 0);
    stop_ = addButton("StopButton", "Stop run", 0, 1);
    savePicture_ = addButton("SavePictureButton", "Save picture...", 1, 0);
    saveData_ = addButton("SaveDataButton", "Save data...", 1, 1);
    record_ = addButton("RecordButton", "Record", 2, 0);
    record_->setCheckable(true);
    record_->setToolTip(QStringLiteral("Record the next run as a movie"));
    saveMovie_ = addButton("SaveMovieButton", "Save movie...", 2, 1);
    step_ = addButton("StepButton", "Step", 3, 0);
    step_->setToolTip(QStringLiteral("Run one more round (step), then pause"));
    settings_ = addButton("SettingsButton", "Settings", 3, 1);
    settings_->setToolTip(QStringLiteral("Every value of the run, in place of the plot"));
    saveGrid_ = addButton("SaveGridButton", "Save grid...", 4, 1);
    saveGrid_->setToolTip(QStringLiteral("Every cell of the world as the map shows it, as CSV"));
    saveGrid_->hide();
    connect(saveGrid_, &QPushButton::clicked, this, &PlotPane::SaveGrid);
    status_ = new QLabel(box);
    status_->setObjectName(QStringLiteral("SaveStatus"));
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(status_, 7, 0, 1, 2);
    auto* movieRow = new QWidget(box);
    auto* movieLine = new QHBoxLayout(movieRow);
    movieLine->setContentsMargins(0, 0, 0, 0);
    movieLine->addWidget(new QLabel(QStringLiteral("Movie"), movieRow));
    movieRate_ = new QSpinBox(movieRow);
    movieRate_->setObjectName(QStringLiteral("MovieFps"));
    movieRate_->setRange(1, 60);
    movieRate_->setSuffix(QStringLiteral(" fps"));
    movieRate_->setToolTip(QStringLiteral("Frames a second of the next recording"));
    movieSize_ = new QComboBox(movieRow);
    movieSize_->setObjectName(QStringLiteral("MovieSize"));
    movieSize_->addItems({QStringLiteral("1x"), QStringLiteral("2x"), QStringLiteral("3x"),
                          QStringLiteral("4x")});
    movieSize_->setToolTip(QStringLiteral("Pixels of the movie for each pixel of the map"));
    movieCaption_ = new QCheckBox(QStringLiteral("caption"), movieRow);
    movieCaption_->setObjectName(QStringLiteral("MovieCaption"));
    movieCaption_->setToolTip(
        QStringLiteral("A strip under the picture: the program, the round, the parameters"));
    movieLine->addWidget(movieRate_);
    movieLine->addWidget(movieSize_);
    movieLine->addWidget(movieCaption_);
    movieLine->addStretch(1);
    grid->addWidget(movieRow, 6, 0, 1, 2);
    sweep_ = addButton("SweepButton", "Sweep...", 5, 0);
    sweep_->setToolTip(QStringLiteral("Many runs, one or two parameters varied, as --sweep"));
    connect(sweep_, &QPushButton::clicked, this, &PlotPane::SweepClicked);
    enlarge_ = addButton("ViewButton", "Enlarge map...", 4, 0);
    enlarge_->setToolTip(
        QStringLiteral("The map in a window of its own: zoom, full screen, legend"));
    connect(enlarge_, &QPushButton::clicked, this, &PlotPane::ViewClicked);
    connect(step_, &QPushButton::clicked, this, &PlotPane::StepClicked);
    connect(settings_, &QPushButton::clicked, this, &PlotPane::SettingsClicked);
    connect(pause_, &QPushButton::clicked, this, &PlotPane::OnPause);
    connect(stop_, &QPushButton::clicked, this, &PlotPane::StopClicked);
    connect(savePicture_, &QPushButton::clicked, this, &PlotPane::SavePicture);
    connect(saveData_, &QPushButton::clicked, this, &PlotPane::SaveData);
    connect(saveMovie_, &QPushButton::clicked, this, &PlotPane::SaveMovie);
}

void PlotPane::Clear() {
    for (QList<QPointF>& points : points_) points.clear();
    std::fill(pending_.begin(), pending_.end(), true);
    std::fill(latest_.begin(), latest_.end(), std::nan(""));
    xRange_ = {0.0, 1.0, true};
    leftRange_ = {setup_.left.lowest, setup_.left.highest, true};
    rightRange_ = {setup_.right.lowest, setup_.right.highest, true};
    latestPending_ = true;
}

void PlotPane::Append(double x, std::span<const double> values) {
    Widen(xRange_, x, true);
    const std::size_t count = std::min(values.size(), setup_.measures.size());
    for (std::size_t i = 0; i < count; ++i) {
        const double value = values[i];
        latest_[i] = value;
        if (curves_[i] == nullptr || std::isnan(value)) continue;
        points_[i].append(QPointF(x, value));
        pending_[i] = true;
        if (setup_.measures[i].scale == PlotScale::kLeft) {
            Widen(leftRange_, value, setup_.left.grows);
        } else {
            Widen(rightRange_, value, setup_.right.grows);
        }
    }
    latestPending_ = true;
    if (recording_) AddMovieFrame(x);
}

void PlotPane::AddMovieFrame(double x) {
    const common::Canvas& picture = moviePicture_();
    const int width = picture.Width();
    const int height = picture.Height();
    const int scale = movieSize_->currentIndex() + 1;
    if (!movieCaption_->isChecked() && scale == 1) {
        recording_->AddFrame(picture.Bits(), width, height, width);
        return;
    }
    const int frameWidth = width * scale;
    if (movieCaption_->isChecked() && (!caption_ || caption_->Width() != frameWidth)) {
        caption_ = std::make_unique<common::CaptionStrip>(
            frameWidth, captionProgram_,
            captionParameters_ ? captionParameters_() : std::string(), scale);
    }
    // The picture, each pixel a block of scale x scale, over the caption strip, which says how
    // far the run has come.
    const int strip = movieCaption_->isChecked() ? caption_->Height() : 0;
    const int frameHeight = height * scale + strip;
    frame_.resize(static_cast<std::size_t>(frameWidth) * static_cast<std::size_t>(frameHeight));
    const std::uint32_t* pixels = picture.Bits();
    for (int y = 0; y < height * scale; ++y) {
        const std::uint32_t* from = pixels + static_cast<std::size_t>(y / scale) * width;
        std::uint32_t* to = frame_.data() + static_cast<std::size_t>(y) * frameWidth;
        for (int x0 = 0; x0 < frameWidth; ++x0) to[x0] = from[x0 / scale];
    }
    if (strip > 0) {
        const std::string progress =
            setup_.unit.toStdString() + " " + std::to_string(static_cast<long long>(x));
        caption_->Draw(frame_.data() + static_cast<std::size_t>(frameWidth) * height * scale,
                       frameWidth, progress);
    }
    recording_->AddFrame(frame_.data(), frameWidth, frameHeight, frameWidth);
}

void PlotPane::SetMovieCaption(std::string program, std::function<std::string()> parameters) {
    captionProgram_ = std::move(program);
    captionParameters_ = std::move(parameters);
}

void PlotPane::Widen(Range& range, double value, bool grows) const {
    if (!grows || !std::isfinite(value)) return;
    if (value > range.highest) {
        range.highest = range.lowest + RoundUp(value - range.lowest);
        range.changed = true;
    }
    if (value < range.lowest) {
        range.lowest = range.highest - RoundUp(range.highest - value);
        range.changed = true;
    }
}

void PlotPane::ApplyRange(QValueAxis* axis, Range& range, bool horizontal) {
    if (!range.changed) return;
    range.changed = false;
    // A round span is 1, 2 or 5 times a power of ten; a fixed range may be any span.
    const double span = range.highest - range.lowest;
    const double interval = std::max(TickInterval(span), horizontal ? 1.0 : 0.0);
    // The axis lays out its ticks at each change: change range and interval in the order that
    // never asks it for more ticks than it will show.
    const bool wider = interval > axis->tickInterval();
    if (wider) axis->setTickInterval(interval);
    axis->setRange(range.lowest, range.highest);
    axis->setTickAnchor(range.lowest);
    if (!wider) axis->setTickInterval(interval);
}

void PlotPane::FlushNow() {
    sinceRedraw_.invalidate();
    Flush();
}

void PlotPane::Flush() {
    if (running_ && sinceRedraw_.isValid() && sinceRedraw_.elapsed() < kRunRedrawMilliseconds) {
        return;
    }
    sinceRedraw_.start();
    // Handing the chart the whole curve at once costs one redraw; appending point by point
    // would relayout the curve at every point.
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        if (!pending_[i] || curves_[i] == nullptr) continue;
        curves_[i]->replace(points_[i]);
        pending_[i] = false;
    }
    ApplyRange(xAxis_, xRange_, true);
    ApplyRange(leftAxis_, leftRange_, false);
    if (rightAxis_ != nullptr) ApplyRange(rightAxis_, rightRange_, false);
    if (latestPending_) {
        latestPending_ = false;
        const QLocale locale;
        for (std::size_t i = 0; i < numbers_.size(); ++i) {
            numbers_[i]->setText(
                std::isnan(latest_[i])
                    ? QString()
                    : locale.toString(latest_[i], 'f', setup_.measures[i].decimals));
        }
    }
}

QString PlotPane::ValueText(std::size_t index) const {
    return numbers_.at(index)->text();
}

QValueAxis* PlotPane::Axis(PlotScale scale) const {
    switch (scale) {
        case PlotScale::kLeft:
            return leftAxis_;
        case PlotScale::kRight:
            return rightAxis_;
        case PlotScale::kNone:
            break;
    }
    return nullptr;
}

void PlotPane::SetPictureSource(std::function<QImage()> picture) {
    picture_ = std::move(picture);
    UpdateButtons();
}

void PlotPane::SetDataSource(std::function<QByteArray()> csv) {
    data_ = std::move(csv);
    UpdateButtons();
}

void PlotPane::SetMovieSource(std::function<const common::Canvas&()> picture, double fps) {
    moviePicture_ = std::move(picture);
    movieFps_ = fps;
    movieRate_->setValue(static_cast<int>(fps));
    UpdateButtons();
}

void PlotPane::SetRunning(bool running) {
    if (running && !running_) StartRecording();
    if (!running && running_) FinishRecording();
    if (running) hasRun_ = true;
    running_ = running;
    paused_ = false;
    pause_->setText(QString::fromUtf8(kPauseText));
    UpdateButtons();
}

void PlotPane::UpdateButtons() {
    // A paused run changes nothing on the screen: what it shows can be saved.
    const bool still = !running_ || paused_;
    pause_->setEnabled(running_);
    stop_->setEnabled(running_);
    savePicture_->setEnabled(still && picture_ != nullptr);
    saveData_->setEnabled(still && hasRun_ && data_ != nullptr);
    record_->setEnabled(!running_ && moviePicture_ != nullptr);
    for (QWidget* option : {static_cast<QWidget*>(movieRate_), static_cast<QWidget*>(movieSize_),
                            static_cast<QWidget*>(movieCaption_)})
        option->setEnabled(!running_ && moviePicture_ != nullptr);
    saveMovie_->setEnabled(!running_ && HasMovie());
    step_->setEnabled(still);
    saveGrid_->setEnabled(still && grid_ != nullptr);
    sweep_->setEnabled(!running_);
}

void PlotPane::ShowPaused(bool paused) {
    if (!running_ || paused == paused_) return;
    paused_ = paused;
    pause_->setText(QString::fromUtf8(paused ? kContinueText : kPauseText));
    if (paused) FlushNow();
    UpdateButtons();
}

void PlotPane::StartRecording() {
    if (!record_->isChecked() || moviePicture_ == nullptr) return;
    movieFrames_ = 0;
    recording_.reset();
    movieFolder_ = std::make_unique<QTemporaryDir>();
    const std::string path = movieFolder_->filePath(QStringLiteral("recording.gif")).toStdString();
    caption_.reset();
    movieFps_ = static_cast<double>(movieRate_->value());  // the recording's, for its saves too
    recording_ = std::make_unique<common::MovieWriter>(path, common::MovieFormat::kGif, movieFps_);
    std::string error;
    if (!movieFolder_->isValid() || !recording_->Open(error)) {
        recording_.reset();
        record_->setChecked(false);
        QMessageBox::warning(this, QStringLiteral("Record"),
                             QStringLiteral("Cannot record the run: %1")
                                 .arg(QString::fromStdString(error.empty() ? "no temporary folder"
                                                                           : error)));
    }
}

void PlotPane::FinishRecording() {
    if (!recording_) return;
    record_->setChecked(false);  // it records one run
    std::string error;
    const std::int64_t frames = recording_->Frames();
    if (recording_->Finish(error)) {
        movieFrames_ = frames;
        movieSaved_ = false;
        // The recording's own run: later runs do not change what its record says.
        movieRecord_ = recordSource_ != nullptr ? recordSource_() : std::nullopt;
    } else {
        QMessageBox::warning(this, QStringLiteral("Record"),
                             QStringLiteral("The recording failed: %1")
                                 .arg(QString::fromStdString(error)));
    }
    recording_.reset();
}

void PlotPane::SaveMovie() {
    const QString path = AskSavePath(this, QStringLiteral("Save movie"), QStringLiteral("gif"),
                                     QStringLiteral("Movies (*.gif *.mp4 *.webm)"));
    if (!path.isEmpty()) SaveMovieTo(path);
}

bool PlotPane::SaveMovieTo(const QString& path) {
    const std::string target = path.toStdString();
    const auto format = common::MovieFormatOf(target);
    if (!format) {
        QMessageBox::warning(this, QStringLiteral("Save movie"),
                             QStringLiteral("Cannot write %1: a movie's name must end in %2.")
                                 .arg(QDir::toNativeSeparators(path),
                                      QString::fromUtf8(common::kMovieExtensions.data(),
                                                        static_cast<qsizetype>(
                                                            common::kMovieExtensions.size()))));
        return false;
    }
    if (!HasMovie()) return false;
    std::string error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = common::SaveMovieAs(
        movieFolder_->filePath(QStringLiteral("recording.gif")).toStdString(), LinkedFile(target),
        *format, movieFps_, error);
    QApplication::restoreOverrideCursor();
    if (!saved) {
        QMessageBox::warning(this, QStringLiteral("Save movie"),
                             QStringLiteral("Cannot write %1: %2")
                                 .arg(QDir::toNativeSeparators(path), QString::fromStdString(error)));
    }
    if (!saved || !WriteRecordOf(path, movieRecord_, QStringLiteral("Save movie"))) return false;
    movieSaved_ = true;
    ConfirmSave(QStringLiteral("Save movie"), path);
    return true;
}

void PlotPane::OnPause() {
    paused_ = !paused_;
    pause_->setText(QString::fromUtf8(paused_ ? kContinueText : kPauseText));
    // What a save during the pause writes is what the screen shows, numbers included.
    if (paused_) FlushNow();
    UpdateButtons();
    emit PauseToggled(paused_);
}

void PlotPane::SavePicture() {
    const QString path = AskSavePath(this, QStringLiteral("Save picture"), QStringLiteral("png"),
                                     QStringLiteral("PNG images (*.png)"));
    if (!path.isEmpty()) SavePictureTo(path);
}

void PlotPane::SaveData() {
    const QString path = AskSavePath(this, QStringLiteral("Save data"), QStringLiteral("csv"),
                                     QStringLiteral("CSV files (*.csv)"));
    if (!path.isEmpty()) SaveDataTo(path);
}

bool PlotPane::NameFits(const QString& path, const QString& extension, const QString& what,
                        const QString& title) {
    if (path.endsWith(extension, Qt::CaseInsensitive) || IsDeviceOrPipe(path.toStdString()))
        return true;
    QMessageBox::warning(this, title,
                         QStringLiteral("Cannot write %1: %2's name must end in %3.")
                             .arg(QDir::toNativeSeparators(path), what, extension));
    return false;
}

bool PlotPane::SavePictureTo(const QString& path) {
    const QString title = QStringLiteral("Save picture");
    if (!NameFits(path, QStringLiteral(".png"), QStringLiteral("a picture"), title)) return false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (picture_ == nullptr || !picture_().save(&buffer, "PNG")) {
        QMessageBox::warning(this, QStringLiteral("Save picture"),
                             QStringLiteral("Cannot make the picture."));
        return false;
    }
    return WriteFile(path, png, title);
}

bool PlotPane::SaveDataTo(const QString& path) {
    const QString title = QStringLiteral("Save data");
    if (!NameFits(path, QStringLiteral(".csv"), QStringLiteral("a table"), title)) return false;
    return WriteFile(path, data_ != nullptr ? data_() : QByteArray(), title);
}

void PlotPane::SetRecordSource(std::function<std::optional<common::Record>()> record) {
    recordSource_ = std::move(record);
}

bool PlotPane::WriteRecordOf(const QString& path, std::optional<common::Record> record,
                             const QString& what) {
    if (!record || InSystemFolder(path.toStdString())) return true;
    std::string error;
    if (common::WriteRecord(path.toStdString(), *record, error)) return true;
    QMessageBox::warning(this, what,
                         QStringLiteral("Cannot write the record of %1: %2")
                             .arg(QDir::toNativeSeparators(path), QString::fromStdString(error)));
    return false;
}

bool PlotPane::WriteFile(const QString& path, const QByteArray& bytes, const QString& what) {
    // As every output: a file is written aside and renamed (a failed write leaves an old file as
    // it was), a device or a pipe as it is.
    std::string error;
    auto file = common::OutputFile::Replace(LinkedFile(path.toStdString()), true, error);
    const bool written =
        file && file->Append(std::string_view(bytes.constData(), static_cast<std::size_t>(
                                                                     bytes.size())),
                             error) &&
        file->Commit(error);
    if (!written) {
        QMessageBox::warning(
            this, what,
            QStringLiteral("Cannot write %1: %2")
                .arg(QDir::toNativeSeparators(path), QString::fromStdString(error)));
        return false;
    }
    if (!WriteRecordOf(path, recordSource_ != nullptr ? recordSource_() : std::nullopt, what))
        return false;
    ConfirmSave(what, path);
    return true;
}

void PlotPane::ConfirmSave(const QString& what, const QString& path) {
    // "Save picture" -> "Saved the picture to ...": one line under the buttons.
    QString thing = what;
    thing.remove(0, 5);  // "Save "
    status_->setText(QStringLiteral("Saved the %1 to %2").arg(thing, QDir::toNativeSeparators(path)));
    status_->setToolTip(status_->text());
}

QString PlotPane::SaveStatus() const {
    return status_->text();
}

bool PlotPane::SaveGridTo(const QString& path) {
    const QString title = QStringLiteral("Save grid");
    if (!NameFits(path, QStringLiteral(".csv"), QStringLiteral("a table"), title)) return false;
    return WriteFile(path, grid_ != nullptr ? grid_() : QByteArray(), title);
}

void PlotPane::SetGridSource(std::function<QByteArray()> csv) {
    grid_ = std::move(csv);
    saveGrid_->setVisible(grid_ != nullptr);
    UpdateButtons();
}

void PlotPane::SaveGrid() {
    const QString path = AskSavePath(this, QStringLiteral("Save grid"), QStringLiteral("csv"),
                                     QStringLiteral("CSV files (*.csv)"));
    if (!path.isEmpty()) SaveGridTo(path);
}

}  // namespace common::ui
