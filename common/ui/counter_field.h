#pragma once

#include <QLineEdit>

namespace common::ui {

/// A one-line field that shows a number: the windows' round, iteration, step and placement
/// counters. Read-only; Enter in it goes on to the window (which clicks its default button).
///
/// A run shows a new number many thousand times a second, far more often than the screen can
/// follow, so `Show` only notes the number and `Flush` puts it on the field; the run pump
/// flushes every frame.
///
/// The number shows whole: one too wide for the field in the window's font (a large world's
/// iterations) is shown in a font just small enough, the field keeping its place and size.
class CounterField : public QLineEdit {
    Q_OBJECT

  public:
    explicit CounterField(QWidget* parent = nullptr);

    /// Notes `number` to be shown at the next Flush().
    void Show(int number);
    /// Puts the last number noted on the field, if it changed.
    void Flush();
    /// The last number noted (0 before any).
    int Number() const { return number_; }

  private:
    /// The pixels of the field's width that text can take without scrolling.
    int TextRoom() const;
    /// Gives the field the window's font, or a smaller one when `text` would not fit in it.
    void FitFont(const QString& text);

    int number_ = 0;
    bool pending_ = false;
};

}  // namespace common::ui
