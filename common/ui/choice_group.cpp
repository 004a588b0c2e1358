#include "ui/choice_group.h"

#include "ui/looks.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>

namespace common::ui {

namespace {

constexpr int kItemIndent = 8;      // left of the first column, inside the frame
constexpr int kCaptionIndent = 8;   // left of the caption
constexpr int kCaptionPadding = 2;  // ground around the caption where it breaks the frame

}  // namespace

ChoiceGroup::ChoiceGroup(const QString& caption, const QStringList& items, int columns,
                         QWidget* parent)
    : QWidget(parent),
      caption_(caption),
      captionFont_(CaptionLook().font),
      columns_(std::max(columns, 1)) {
    setAutoFillBackground(true);
    for (const QString& text : items) {
        auto* button = new QRadioButton(text, this);
        button->setAutoExclusive(true);
        buttons_.push_back(button);
    }
    ArrangeItems();
}

int ChoiceGroup::ItemIndex() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]->isChecked()) return static_cast<int>(i);
    }
    return -1;
}

void ChoiceGroup::SetItemIndex(int index) {
    if (index >= 0 && index < Count()) {
        buttons_[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // Exclusive buttons refuse to clear the last checked one; lift that for a moment.
    for (QRadioButton* button : buttons_) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

QString ChoiceGroup::ItemText(int index) const {
    return Item(index)->text();
}

int ChoiceGroup::CaptionHeight() const {
    return QFontMetrics(captionFont_).height();
}

void ChoiceGroup::ArrangeItems() {
    if (buttons_.empty()) return;
    const int count = Count();
    const int rows = (count + columns_ - 1) / columns_;
    const int top = CaptionHeight();
    const int space = std::max(height() - top - 4, rows);
    const int rowHeight = space / rows;
    const int firstTop = top + (space - rowHeight * rows) / 2;
    const int columnWidth = std::max((width() - kItemIndent - 2) / columns_, 1);
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        buttons_[static_cast<std::size_t>(i)]->setGeometry(
            kItemIndent + column * columnWidth, firstTop + row * rowHeight, columnWidth, rowHeight);
    }
}

void ChoiceGroup::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ArrangeItems();
}

void ChoiceGroup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // An etched frame: a shadow line with a light line beside it, from the caption's middle.
    const int frameTop = CaptionHeight() / 2;
    const QRect frame(0, frameTop, width() - 1, height() - frameTop - 1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));

    painter.setFont(captionFont_);
    const QFontMetrics metrics(captionFont_);
    const QRect captionBox(kCaptionIndent, 0,
                           metrics.horizontalAdvance(caption_) + 2 * kCaptionPadding,
                           metrics.height());
    painter.fillRect(captionBox, palette().color(backgroundRole()));
    painter.setPen(CaptionLook().ink);
    painter.drawText(captionBox, Qt::AlignCenter, caption_);
}

}  // namespace common::ui
