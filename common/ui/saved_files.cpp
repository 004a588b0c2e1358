#include "ui/saved_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "io/output_file.h"

namespace common::ui {

namespace {

/// A device or a pipe (through any symbolic link): written as it is, and given no record file.
bool IsDeviceOrPipe(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

/// Whether the file `path`, or the folder that its record file would go into, lies in a folder
/// of the system's (/dev, /proc, /sys), however links lead there; no record file goes there.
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

SavedFiles::SavedFiles(QWidget& pane, QWidget* box) : pane_(pane) {
    status_ = new QLabel(box);
    status_->setObjectName(QStringLiteral("SaveStatus"));
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void SavedFiles::SetProvenanceSource(std::function<std::optional<Record>()> provenance) {
    provenance_ = std::move(provenance);
}

std::optional<Record> SavedFiles::ProvenanceNow() const {
    return provenance_ != nullptr ? provenance_() : std::nullopt;
}

bool SavedFiles::NameFits(const QString& path, const QString& extension, const QString& what,
                          const QString& title) {
    if (path.endsWith(extension, Qt::CaseInsensitive) || IsDeviceOrPipe(path.toStdString()))
        return true;
    QMessageBox::warning(&pane_, title,
                         QStringLiteral("Cannot write %1: %2's name must end in %3.")
                             .arg(QDir::toNativeSeparators(path), what, extension));
    return false;
}

bool SavedFiles::Write(const QString& path, const QByteArray& bytes, const QString& what) {
    // As every output: a file is written aside and renamed (a failed write leaves an old file as
    // it was), a device or a pipe as it is.
    std::string error;
    auto file = common::OutputFile::Replace(LinkedFile(path.toStdString()), true, error);
    const bool written =
        file &&
        file->Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                     error) &&
        file->Commit(error);
    if (!written) {
        QMessageBox::warning(
            &pane_, what,
            QStringLiteral("Cannot write %1: %2")
                .arg(QDir::toNativeSeparators(path), QString::fromStdString(error)));
        return false;
    }
    if (!WriteProvenanceOf(path, ProvenanceNow(), what)) return false;
    ConfirmSave(what, path);
    return true;
}

bool SavedFiles::WriteProvenanceOf(const QString& path, std::optional<Record> provenance,
                                   const QString& what) {
    if (!provenance || InSystemFolder(path.toStdString())) return true;
    std::string error;
    if (common::WriteRecord(path.toStdString(), *provenance, error)) return true;
    QMessageBox::warning(&pane_, what,
                         QStringLiteral("Cannot write the record of %1: %2")
                             .arg(QDir::toNativeSeparators(path), QString::fromStdString(error)));
    return false;
}

void SavedFiles::ConfirmSave(const QString& what, const QString& path) {
    // "Save picture" -> "Saved the picture to ...": one line under the buttons.
    QString thing = what;
    thing.remove(0, 5);  // "Save "
    status_->setText(
        QStringLiteral("Saved the %1 to %2").arg(thing, QDir::toNativeSeparators(path)));
    status_->setToolTip(status_->text());
}

QString SavedFiles::Status() const {
    return status_->text();
}

}  // namespace common::ui
