#include "ui/choice_group.h"

#include "ui/looks.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyle>
#include <QVariant>

#include <algorithm>

namespace common::ui {

namespace {

constexpr int kItemIndent = 8;      // left of the first column, inside the frame
constexpr int kCaptionIndent = 8;   // left of the caption
constexpr int kCaptionPadding = 2;  // ground around the caption where it breaks the frame
constexpr int kFrameBelow = 3;      // under the last row: the frame's two lines and a pixel

// Items in rows too low for the style's radio indicator: their indicators would be cut off and
// run into each other's. Such an item gets an indicator that fits its row with this gap to the
// next row's, and is at least this high.
constexpr int kIndicatorGap = 2;
constexpr int kSmallestIndicator = 7;
// The item's property that carries its indicator's side, read by NarrowItemStyle.
constexpr const char* kIndicatorSideProperty = "choiceIndicatorSide";

/// The application's style, except that a radio item with the indicator-side property draws
/// its indicator at that side, with a smaller gap to its text.
class NarrowItemStyle : public QProxyStyle {
  public:
    NarrowItemStyle() { setParent(qApp); }  // lives as long as the application's windows

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (widget != nullptr) {
            const QVariant side = widget->property(kIndicatorSideProperty);
            if (side.isValid()) {
                if (metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight)
                    return side.toInt();
                if (metric == PM_RadioButtonLabelSpacing)
                    return std::min(QProxyStyle::pixelMetric(metric, option, widget), 4);
            }
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* TheNarrowItemStyle() {
    static QPointer<NarrowItemStyle> style;
    if (style.isNull()) style = new NarrowItemStyle;
    return style;
}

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
    const int space = std::max(height() - top - kFrameBelow, rows);
    const int rowHeight = space / rows;
    const int firstTop = top + (space - rowHeight * rows) / 2;
    const int columnWidth = std::max((width() - kItemIndent - 2) / columns_, 1);
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        QRadioButton* button = buttons_[static_cast<std::size_t>(i)];
        button->setGeometry(kItemIndent + column * columnWidth, firstTop + row * rowHeight,
                            columnWidth, rowHeight);
        FitIndicator(*button, rowHeight);
    }
}

void ChoiceGroup::FitIndicator(QRadioButton& button, int rowHeight) {
    button.setProperty(kIndicatorSideProperty, QVariant());
    const int natural =
        button.style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, &button);
    const int fitting = rowHeight - kIndicatorGap;
    if (natural <= fitting) {
        if (button.style() == TheNarrowItemStyle()) button.setStyle(nullptr);
        return;
    }
    button.setProperty(kIndicatorSideProperty, std::max(fitting, kSmallestIndicator));
    if (button.style() != TheNarrowItemStyle()) button.setStyle(TheNarrowItemStyle());
    button.update();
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
