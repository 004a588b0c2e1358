#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "io/record.h"

class QLabel;
class QWidget;

namespace common::ui {

/// The file dialog's answer to "where to save" (empty when cancelled), opening on the program's
/// name with `suffix` in the working folder; a name typed without an extension gets `suffix`.
/// The dialog asks before it names a file that exists.
QString AskSavePath(QWidget* parent, const QString& caption, const QString& suffix,
                    const QString& filter);

/// The file that `path` names: `path`, or what its symbolic links lead to, so that a save
/// through a link writes the file it names and leaves the link a link.
std::string LinkedFile(const std::string& path);

/// The files saved from the plot pane, each with its provenance: the record file (FILE.json)
/// beside it that says which run of which program made it. Every file is written as every
/// output of the programs is (OutputFile: through a symbolic link to the file it names, a device
/// or a pipe as it is, a file whole or not at all); its record file goes beside it, except beside
/// a device or a pipe or in /dev, /proc or /sys. A save that fails, or a name that is refused, is
/// told in a message box over the pane; the line under the buttons confirms the last save.
class SavedFiles {
  public:
    /// Message boxes open over `pane`; the status line is made in `box`.
    SavedFiles(QWidget& pane, QWidget* box);
    SavedFiles(const SavedFiles&) = delete;
    SavedFiles& operator=(const SavedFiles&) = delete;

    /// The provenance of a file saved now (written as its record file); nothing is written when
    /// it gives nothing.
    void SetProvenanceSource(std::function<std::optional<Record>()> provenance);
    std::optional<Record> ProvenanceNow() const;

    /// Whether `path` may take a file of the kind `what` names ("a picture": a name ending in
    /// `extension`, or a device or pipe); otherwise says why in a message box titled `title`.
    bool NameFits(const QString& path, const QString& extension, const QString& what,
                  const QString& title);
    /// Writes `bytes` to `path` and its provenance now beside it, and confirms the save ("Save
    /// picture": "Saved the picture to PATH"). A file already there is replaced: the file
    /// dialog has asked. On a failure says so in a message box titled `title`, and returns
    /// false; nothing stands replaced.
    bool Write(const QString& path, const QByteArray& bytes, const QString& title);
    /// Writes `provenance` as the record file of the saved file `path`, unless it is nothing or
    /// `path` is a device, a pipe or in a system folder; a failure is told in a message box
    /// titled `title`.
    bool WriteProvenanceOf(const QString& path, std::optional<Record> provenance,
                           const QString& title);
    /// Says on the status line that `title` ("Save picture") wrote `path`.
    void ConfirmSave(const QString& title, const QString& path);

    /// The line under the buttons that confirms the last save.
    QLabel* StatusLine() const { return status_; }
    QString Status() const;

  private:
    QWidget& pane_;
    QLabel* status_ = nullptr;
    std::function<std::optional<Record>()> provenance_;
};

}  // namespace common::ui
