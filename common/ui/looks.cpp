#include "ui/looks.h"

#include <QApplication>
#include <QPalette>

namespace common::ui {

namespace {

constexpr const char* kFontFamily = "DejaVu Sans";

QFont Font(int pixels, QFont::Weight weight, int stretch) {
    QFont font(kFontFamily);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    font.setStretch(stretch);
    return font;
}

}  // namespace

QFont GothicFont(int pixels, bool bold) {
    return Font(pixels, bold ? QFont::Bold : QFont::Normal, kGothicStretch);
}

QFont WindowFont() {
    return GothicFont(12);
}

QFont HeavyFont(int pixels) {
    return Font(pixels, QFont::Black, kHeavyStretch);
}

QColor ThemeColour(SystemColour role) {
    const QPalette palette = QApplication::palette();
    switch (role) {
        case SystemColour::kButtonFace:
            return palette.color(QPalette::Button);
        case SystemColour::kScrollBar:
            // Qt has no scroll-bar colour of its own; the light shade between the button face
            // and the shadows is the one that scroll-bar tracks are drawn in.
            return palette.color(QPalette::Midlight);
        case SystemColour::kWindow:
            return palette.color(QPalette::Base);
        case SystemColour::kWindowText:
            return palette.color(QPalette::WindowText);
        case SystemColour::kTooltipBackground:
            return palette.color(QPalette::ToolTipBase);
        case SystemColour::kHighlightText:
            return palette.color(QPalette::HighlightedText);
    }
    return {};
}

QColor ToQColor(Colour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

Colour ToColour(const QColor& colour) {
    return Colour{static_cast<std::uint8_t>(colour.red()),
                  static_cast<std::uint8_t>(colour.green()),
                  static_cast<std::uint8_t>(colour.blue())};
}

TextLook WindowTextLook() {
    return TextLook{WindowFont(), ThemeColour(SystemColour::kWindowText), std::nullopt};
}

TextLook CaptionLook() {
    return TextLook{GothicFont(13, true), ToQColor(colours::kNavy), std::nullopt};
}

TextLook CounterLabelLook() {
    return TextLook{GothicFont(16, true), ToQColor(colours::kWhite), ToQColor(colours::kNavy),
                    Qt::AlignCenter};
}

}  // namespace common::ui
