#include "ui/movie_recording.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWidget>

#include <utility>

#include "canvas/canvas.h"
#include "movie/caption_strip.h"
#include "movie/movie_copy.h"
#include "movie/movie_format.h"
#include "movie/movie_writer.h"
#include "ui/pane_button.h"
#include "ui/saved_files.h"

namespace common::ui {

MovieRecording::MovieRecording(QString unit, SavedFiles& files, QWidget& pane, QWidget* box)
    : unit_(std::move(unit)), files_(files), pane_(pane) {
    recordButton_ = MakePaneButton(box, "RecordButton", "Record");
    recordButton_->setCheckable(true);
    recordButton_->setToolTip(QStringLiteral("Record the next run as a movie"));
    saveButton_ = MakePaneButton(box, "SaveMovieButton", "Save movie...");
    MakeRow(box);
    connect(saveButton_, &QPushButton::clicked, this, &MovieRecording::SaveMovie);
    UpdateButtons();
}

MovieRecording::~MovieRecording() = default;

void MovieRecording::MakeRow(QWidget* box) {
    row_ = new QWidget(box);
    auto* line = new QHBoxLayout(row_);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel(QStringLiteral("Movie"), row_));
    rate_ = new QSpinBox(row_);
    rate_->setObjectName(QStringLiteral("MovieFps"));
    rate_->setRange(1, 60);
    rate_->setSuffix(QStringLiteral(" fps"));
    rate_->setToolTip(QStringLiteral("Frames a second of the next recording"));
    size_ = new QComboBox(row_);
    size_->setObjectName(QStringLiteral("MovieSize"));
    size_->addItems(
        {QStringLiteral("1x"), QStringLiteral("2x"), QStringLiteral("3x"), QStringLiteral("4x")});
    size_->setToolTip(QStringLiteral("Pixels of the movie for each pixel of the map"));
    caption_ = new QCheckBox(QStringLiteral("caption"), row_);
    caption_->setObjectName(QStringLiteral("MovieCaption"));
    caption_->setToolTip(
        QStringLiteral("A strip under the picture: the program, the round, the parameters"));
    line->addWidget(rate_);
    line->addWidget(size_);
    line->addWidget(caption_);
    line->addStretch(1);
}

void MovieRecording::SetCaption(std::string program, std::function<std::string()> parameters) {
    captionProgram_ = std::move(program);
    captionParameters_ = std::move(parameters);
}

void MovieRecording::SetSource(std::function<const common::Canvas&()> picture, double fps) {
    picture_ = std::move(picture);
    fps_ = fps;
    rate_->setValue(static_cast<int>(fps));
    UpdateButtons();
}

void MovieRecording::FollowRun(bool running) {
    if (running && !running_) Start();
    if (!running && running_) Finish();
    running_ = running;
    UpdateButtons();
}

void MovieRecording::UpdateButtons() {
    recordButton_->setEnabled(!running_ && picture_ != nullptr);
    for (QWidget* option : {static_cast<QWidget*>(rate_), static_cast<QWidget*>(size_),
                            static_cast<QWidget*>(caption_)})
        option->setEnabled(!running_ && picture_ != nullptr);
    saveButton_->setEnabled(!running_ && HasRecording());
}

void MovieRecording::Start() {
    if (!recordButton_->isChecked() || picture_ == nullptr) return;
    frames_ = 0;
    writer_.reset();
    folder_ = std::make_unique<QTemporaryDir>();
    const std::string path = folder_->filePath(QStringLiteral("recording.gif")).toStdString();
    strip_.reset();
    fps_ = static_cast<double>(rate_->value());  // the recording's, for its saves too
    writer_ = std::make_unique<common::MovieWriter>(path, common::MovieFormat::kGif, fps_);
    std::string error;
    if (!folder_->isValid() || !writer_->Open(error)) {
        writer_.reset();
        recordButton_->setChecked(false);
        QMessageBox::warning(
            &pane_, QStringLiteral("Record"),
            QStringLiteral("Cannot record the run: %1")
                .arg(QString::fromStdString(error.empty() ? "no temporary folder" : error)));
    }
}

void MovieRecording::Finish() {
    if (!writer_) return;
    recordButton_->setChecked(false);  // it records one run
    std::string error;
    const std::int64_t frames = writer_->Frames();
    if (writer_->Finish(error)) {
        frames_ = frames;
        saved_ = false;
        // The recording's own run: later runs do not change what its provenance says.
        provenance_ = files_.ProvenanceNow();
    } else {
        QMessageBox::warning(
            &pane_, QStringLiteral("Record"),
            QStringLiteral("The recording failed: %1").arg(QString::fromStdString(error)));
    }
    writer_.reset();
}

void MovieRecording::AddFrame(double x) {
    if (!writer_) return;
    const common::Canvas& picture = picture_();
    const int width = picture.Width();
    const int height = picture.Height();
    const int scale = size_->currentIndex() + 1;
    if (!caption_->isChecked() && scale == 1) {
        writer_->AddFrame(picture.Bits(), width, height, width);
        return;
    }
    const int frameWidth = width * scale;
    if (caption_->isChecked() && (!strip_ || strip_->Width() != frameWidth)) {
        strip_ = std::make_unique<common::CaptionStrip>(
            frameWidth, captionProgram_, captionParameters_ ? captionParameters_() : std::string(),
            scale);
    }
    // The picture, each pixel a block of scale x scale, over the caption strip, which says how
    // far the run has come.
    const int strip = caption_->isChecked() ? strip_->Height() : 0;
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
            unit_.toStdString() + " " + std::to_string(static_cast<long long>(x));
        strip_->Draw(frame_.data() + static_cast<std::size_t>(frameWidth) * height * scale,
                     frameWidth, progress);
    }
    writer_->AddFrame(frame_.data(), frameWidth, frameHeight, frameWidth);
}

void MovieRecording::SaveMovie() {
    const QString path = AskSavePath(&pane_, QStringLiteral("Save movie"), QStringLiteral("gif"),
                                     QStringLiteral("Movies (*.gif *.mp4 *.webm)"));
    if (!path.isEmpty()) SaveTo(path);
}

bool MovieRecording::SaveTo(const QString& path) {
    const std::string target = path.toStdString();
    const auto format = common::MovieFormatOf(target);
    if (!format) {
        QMessageBox::warning(
            &pane_, QStringLiteral("Save movie"),
            QStringLiteral("Cannot write %1: a movie's name must end in %2.")
                .arg(QDir::toNativeSeparators(path),
                     QString::fromUtf8(common::kMovieExtensions.data(),
                                       static_cast<qsizetype>(common::kMovieExtensions.size()))));
        return false;
    }
    if (!HasRecording()) return false;
    std::string error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved =
        common::SaveMovieAs(folder_->filePath(QStringLiteral("recording.gif")).toStdString(),
                            LinkedFile(target), *format, fps_, error);
    QApplication::restoreOverrideCursor();
    if (!saved) {
        QMessageBox::warning(
            &pane_, QStringLiteral("Save movie"),
            QStringLiteral("Cannot write %1: %2")
                .arg(QDir::toNativeSeparators(path), QString::fromStdString(error)));
    }
    if (!saved || !files_.WriteProvenanceOf(path, provenance_, QStringLiteral("Save movie")))
        return false;
    saved_ = true;
    files_.ConfirmSave(QStringLiteral("Save movie"), path);
    return true;
}

}  // namespace common::ui
