#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QPushButton;
class QWidget;

namespace common::ui {

class SavedFiles;

/// A measures table as "Save data..." writes it: `header`, a line end, then `rows` (each
/// ending in its line end).
QByteArray MeasuresTable(std::string_view header, const std::string& rows);

/// The plot pane's buttons that save what the window shows: "Save picture..." (PNG),
/// "Save data..." (the run's measures, CSV) and, once the window gives a grid, "Save grid..."
/// (the world's cells, CSV). Each asks for a name in a file dialog and saves through
/// SavedFiles, the provenance beside. They take clicks while the screen stands still: outside a
/// run or while it is paused ("Save data..." once a run has started).
class SaveControls : public QObject {
    Q_OBJECT

  public:
    /// The buttons, made in `box`; dialogs and messages over `pane`.
    SaveControls(SavedFiles& files, QWidget& pane, QWidget* box);

    /// What "Save picture..." writes as PNG, what "Save data..." writes (CSV text), and what
    /// "Save grid..." writes (CSV text; the button shows once it is given).
    void SetPictureSource(std::function<QImage()> picture);
    void SetDataSource(std::function<QByteArray()> csv);
    void SetGridSource(std::function<QByteArray()> csv);
    /// Writes the picture (PNG), the data or the grid (CSV) to `path` (SavedFiles::Write). The
    /// name must end in .png or .csv (a device or a pipe, which has no such name, is written as
    /// it is). When a write fails or the name is refused, says so in a message box and returns
    /// false; the pane and the run keep everything.
    bool SavePictureTo(const QString& path);
    bool SaveDataTo(const QString& path);
    bool SaveGridTo(const QString& path);

    /// Whether a run goes on, and whether it is paused: the buttons follow.
    void FollowRun(bool running, bool paused);

    QPushButton* SavePictureButton() const { return savePicture_; }
    QPushButton* SaveDataButton() const { return saveData_; }
    QPushButton* SaveGridButton() const { return saveGrid_; }

  private:
    void SavePicture();
    void SaveData();
    void SaveGrid();
    void UpdateButtons();

    SavedFiles& files_;
    QWidget& pane_;
    QPushButton* savePicture_ = nullptr;
    QPushButton* saveData_ = nullptr;
    QPushButton* saveGrid_ = nullptr;
    std::function<QImage()> picture_;
    std::function<QByteArray()> data_;
    std::function<QByteArray()> grid_;
    bool running_ = false;
    bool paused_ = false;
    bool hasRun_ = false;  // a run has started: there are data to save
};

}  // namespace common::ui
