#pragma once

#include <QPlainTextEdit>
#include <QStringList>

#include <string_view>

namespace common::ui {

/// The run log: a multi-line text box whose lines are only ever appended, never cleared, so the
/// lines of successive runs follow one another. The user can read, scroll and select it but
/// not edit it; it keeps Enter for itself, as a multi-line box does.
class RunLog : public QPlainTextEdit {
    Q_OBJECT

  public:
    enum class ScrollBars { kVertical, kBoth };

    /// With a vertical scroll bar only, long lines wrap; with both, they run on to the right.
    explicit RunLog(ScrollBars bars, QWidget* parent = nullptr);

    /// Adds `line` (UTF-8) as the new last line.
    void Append(std::string_view line);
    /// All lines so far.
    QStringList Lines() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace common::ui
