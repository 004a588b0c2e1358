#include "ui/save_controls.h"

#include <QBuffer>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <utility>

#include "ui/pane_button.h"
#include "ui/saved_files.h"

namespace common::ui {

QByteArray MeasuresTable(std::string_view header, const std::string& rows) {
    QByteArray table(header.data(), static_cast<qsizetype>(header.size()));
    table.append('\n');
    table.append(rows.data(), static_cast<qsizetype>(rows.size()));
    return table;
}

SaveControls::SaveControls(SavedFiles& files, QWidget& pane, QWidget* box)
    : files_(files), pane_(pane) {
    savePicture_ = MakePaneButton(box, "SavePictureButton", "Save picture...");
    saveData_ = MakePaneButton(box, "SaveDataButton", "Save data...");
    saveGrid_ = MakePaneButton(box, "SaveGridButton", "Save grid...");
    saveGrid_->setToolTip(QStringLiteral("Every cell of the world as the map shows it, as CSV"));
    saveGrid_->hide();
    connect(savePicture_, &QPushButton::clicked, this, &SaveControls::SavePicture);
    connect(saveData_, &QPushButton::clicked, this, &SaveControls::SaveData);
    connect(saveGrid_, &QPushButton::clicked, this, &SaveControls::SaveGrid);
    UpdateButtons();
}

void SaveControls::SetPictureSource(std::function<QImage()> picture) {
    picture_ = std::move(picture);
    UpdateButtons();
}

void SaveControls::SetDataSource(std::function<QByteArray()> csv) {
    data_ = std::move(csv);
    UpdateButtons();
}

void SaveControls::SetGridSource(std::function<QByteArray()> csv) {
    grid_ = std::move(csv);
    saveGrid_->setVisible(grid_ != nullptr);
    UpdateButtons();
}

void SaveControls::FollowRun(bool running, bool paused) {
    if (running) hasRun_ = true;
    running_ = running;
    paused_ = paused;
    UpdateButtons();
}

void SaveControls::UpdateButtons() {
    // A paused run changes nothing on the screen: what it shows can be saved.
    const bool still = !running_ || paused_;
    savePicture_->setEnabled(still && picture_ != nullptr);
    saveData_->setEnabled(still && hasRun_ && data_ != nullptr);
    saveGrid_->setEnabled(still && grid_ != nullptr);
}

void SaveControls::SavePicture() {
    const QString path = AskSavePath(&pane_, QStringLiteral("Save picture"), QStringLiteral("png"),
                                     QStringLiteral("PNG images (*.png)"));
    if (!path.isEmpty()) SavePictureTo(path);
}

void SaveControls::SaveData() {
    const QString path = AskSavePath(&pane_, QStringLiteral("Save data"), QStringLiteral("csv"),
                                     QStringLiteral("CSV files (*.csv)"));
    if (!path.isEmpty()) SaveDataTo(path);
}

void SaveControls::SaveGrid() {
    const QString path = AskSavePath(&pane_, QStringLiteral("Save grid"), QStringLiteral("csv"),
                                     QStringLiteral("CSV files (*.csv)"));
    if (!path.isEmpty()) SaveGridTo(path);
}

bool SaveControls::SavePictureTo(const QString& path) {
    const QString title = QStringLiteral("Save picture");
    if (!files_.NameFits(path, QStringLiteral(".png"), QStringLiteral("a picture"), title))
        return false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (picture_ == nullptr || !picture_().save(&buffer, "PNG")) {
        QMessageBox::warning(&pane_, QStringLiteral("Save picture"),
                             QStringLiteral("Cannot make the picture."));
        return false;
    }
    return files_.Write(path, png, title);
}

bool SaveControls::SaveDataTo(const QString& path) {
    const QString title = QStringLiteral("Save data");
    if (!files_.NameFits(path, QStringLiteral(".csv"), QStringLiteral("a table"), title))
        return false;
    return files_.Write(path, data_ != nullptr ? data_() : QByteArray(), title);
}

bool SaveControls::SaveGridTo(const QString& path) {
    const QString title = QStringLiteral("Save grid");
    if (!files_.NameFits(path, QStringLiteral(".csv"), QStringLiteral("a table"), title))
        return false;
    return files_.Write(path, grid_ != nullptr ? grid_() : QByteArray(), title);
}

}  // namespace common::ui
