#pragma once

#include <QPlainTextEdit>
#include <QStringList>

#include <string_view>

namespace common::ui {

/// The run log: a multi-line text box whose lines are only ever appended, never cleared, so the
/// lines of successive runs follow one another. The user can read, scroll and select it but
/// not edit it; it keeps Enter for itself, as a multi-line box does.
///
/// Appending a line to the box costs tens of microseconds, as much as hundreds of model steps,
/// so during a run `Note` only keeps the line and `Flush` appends all lines kept so far at once;
/// the run pump flushes every frame.
class RunLog : public QPlainTextEdit {
    Q_OBJECT

  public:
    enum class ScrollBars { kVertical, kBoth };

    /// With a vertical scroll bar only, long lines wrap; with both, they run on to the right.
    explicit RunLog(ScrollBars bars, QWidget* parent = nullptr);

    /// Adds `line` (UTF-8) as the new last line.
    void Append(std::string_view line);
    /// Keeps `line` (UTF-8) to be appended at the next Flush().
    void Note(std::string_view line);
    /// Appends the lines kept since the last flush, in their order, in one insertion.
    void Flush();
    /// All lines so far.
    QStringList Lines() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QStringList pending_;
};

}  // namespace common::ui
