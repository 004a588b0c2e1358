#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/record.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTemporaryDir;
class QWidget;

namespace common {
class Canvas;
class CaptionStrip;
class MovieWriter;
}  // namespace common

namespace common::ui {

class SavedFiles;

/// The plot pane's movie recording: the "Record" toggle, "Save movie..." and the Movie row
/// (frames a second, size, caption) of the next recording.
///
/// "Record" (a toggle, before a run) records the next run as it is drawn: at every frame the
/// run gives (AddFrame, once per round or step) the movie source's picture becomes a frame,
/// copied into a small queue and encoded as a GIF of exact colours on a thread of its own
/// (MovieWriter), so the window keeps drawing and the memory stays that of a few frames however
/// long the run; when the queue is full the run waits for the encoder rather than drop a frame.
/// When the run ends the toggle goes off, and "Save movie..." saves the recording as .gif
/// (copied), .mp4 or .webm (encoded frame by frame), with the provenance of the run that was
/// recorded beside it.
class MovieRecording : public QObject {
    Q_OBJECT

  public:
    /// The controls, made in `box`; dialogs and messages over `pane`. `unit` ("round", "step")
    /// is the caption's word for how far the run has come.
    MovieRecording(QString unit, SavedFiles& files, QWidget& pane, QWidget* box);
    ~MovieRecording() override;

    /// What a movie's caption names: the program, and the run's parameters as one text.
    void SetCaption(std::string program, std::function<std::string()> parameters);
    /// What "Record" takes a frame of at every AddFrame, and the movie's frames a second (the
    /// Movie row's choice opens with it; its size and caption are chosen there too).
    void SetSource(std::function<const common::Canvas&()> picture, double fps);

    /// Whether a run goes on: a run that starts with "Record" on is recorded, and its recording
    /// is finished as it ends. "Record" and "Save movie..." wait for the run's end.
    void FollowRun(bool running);
    /// The recording's frame of the picture at round or step `x`, scaled and captioned as the
    /// Movie row says; nothing when no run is recorded.
    void AddFrame(double x);

    /// Saves the last recording to `path` in the format its extension names (.mp4, .webm,
    /// .gif), written to PATH.partial and renamed when complete, and beside it the provenance
    /// of the run that was recorded (as that run ended), whatever ran since. Another extension,
    /// or a write that fails, is told in a message box and leaves nothing under the name.
    bool SaveTo(const QString& path);
    /// Whether a recorded run waits to be saved.
    bool HasRecording() const { return frames_ > 0; }
    /// Whether the recording has not been saved yet (the window asks before it closes).
    bool HasUnsavedRecording() const { return HasRecording() && !saved_; }

    QPushButton* RecordButton() const { return recordButton_; }
    QPushButton* SaveButton() const { return saveButton_; }
    /// The Movie row, for the pane's layout, and its choices.
    QWidget* Row() const { return row_; }
    QSpinBox* FpsBox() const { return rate_; }
    QComboBox* SizeBox() const { return size_; }
    QCheckBox* CaptionBox() const { return caption_; }

  private:
    void MakeRow(QWidget* box);
    void Start();
    void Finish();
    void SaveMovie();
    void UpdateButtons();

    QString unit_;
    SavedFiles& files_;
    QWidget& pane_;
    QPushButton* recordButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QWidget* row_ = nullptr;
    QSpinBox* rate_ = nullptr;
    QComboBox* size_ = nullptr;
    QCheckBox* caption_ = nullptr;
    bool running_ = false;
    std::string captionProgram_;
    std::function<std::string()> captionParameters_;
    std::unique_ptr<common::CaptionStrip> strip_;  // of the recording, made at its first frame
    std::vector<std::uint32_t> frame_;             // a captioned frame
    std::function<const common::Canvas&()> picture_;
    double fps_ = 10;
    std::unique_ptr<QTemporaryDir> folder_;        // holds the recording
    std::unique_ptr<common::MovieWriter> writer_;  // during a recorded run
    std::int64_t frames_ = 0;                      // of the recording that can be saved; 0: none
    bool saved_ = false;                           // the recording was saved at least once
    std::optional<Record> provenance_;             // of the recorded run, as it ended
};

}  // namespace common::ui
