#include "ui/counter_field.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

namespace common::ui {

namespace {

// The smallest font that a number is shrunk to; smaller digits would not read.
constexpr int kSmallestPixels = 6;
// QLineEdit keeps this many pixels free left and right of its text, and one for the cursor
// beside the text's own width; text wider than the rest scrolls.
constexpr int kLineEditMargin = 2;
constexpr int kCursorRoom = 2;

}  // namespace

CounterField::CounterField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
}

void CounterField::Show(int number) {
    number_ = number;
    pending_ = true;
}

void CounterField::Flush() {
    if (!pending_) return;
    pending_ = false;
    const QString text = QString::number(number_);
    FitFont(text);
    setText(text);
    setCursorPosition(0);  // should it still not fit: its leading digits
}

int CounterField::TextRoom() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    return contents.width() - 2 * kLineEditMargin - kCursorRoom;
}

void CounterField::FitFont(const QString& text) {
    // The field's own font is the window's; only a number too wide for it gets smaller digits,
    // so the counters look as they always did for the numbers of the default worlds.
    const QFont inherited = parentWidget() != nullptr ? parentWidget()->font() : QFont();
    const int room = TextRoom();
    if (QFontMetrics(inherited).horizontalAdvance(text) <= room) {
        if (testAttribute(Qt::WA_SetFont)) setFont(QFont());
        return;
    }
    QFont smaller = inherited;
    int pixels = QFontInfo(inherited).pixelSize();
    do {
        smaller.setPixelSize(--pixels);
    } while (pixels > kSmallestPixels && QFontMetrics(smaller).horizontalAdvance(text) > room);
    QFont size;  // only the size is the field's own: the rest follows the window
    size.setPixelSize(pixels);
    setFont(size);
}

}  // namespace common::ui
