/*
 * Supplies the fonts, colours and ready-made text looks that windows share, and adjusts a palette
 * so that disabled texts stay readable. The public font functions all go through one helper,
 * differing in size, weight and narrowing. Theme colours are read from the application's palette
 * at the moment of the call, so a look built earlier keeps the colours it was given. The palette
 * adjustment rests on ContrastRatio, which it applies to each text colour against several grounds.
 */
#include "ui/looks.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <array>
#include <cmath>

namespace common::ui {

namespace {

constexpr const char* kFontFamily = "DejaVu Sans";

// Sizes are in pixels, not points, so the text keeps its proportion to layout boxes that are also
// given in pixels, whatever the screen's resolution.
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
    // Reached only with a value outside the enumeration; the colour returned is then an invalid
    // QColor.
    return {};
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double channel) {
            // Turns a gamma-encoded sRGB channel into linear light, since the weights below hold
            // only for linear values.
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    const double first = luminance(a);
    const double second = luminance(b);
    // Putting the lighter colour on top makes the argument order irrelevant. The 0.05 keeps the
    // divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QPalette WithReadableGreyedTexts(QPalette palette) {
    using Group = QPalette::ColorGroup;
    // Panels stand in the scroll-bar colour (the Midlight shade, see ThemeColour).
    const std::array<QColor, 4> grounds{
        palette.color(Group::Disabled, QPalette::Window),
        palette.color(Group::Disabled, QPalette::Button),
        palette.color(Group::Disabled, QPalette::Base),
        palette.color(Group::Active, QPalette::Midlight),
    };
    const auto weakest = [&grounds](const QColor& ink) {
        // No pair of colours exceeds 21, so this start value never hides a ground's real contrast.
        double contrast = 21.0;
        for (const QColor& ground : grounds)
            contrast = std::min(contrast, ContrastRatio(ink, ground));
        return contrast;
    };
    constexpr int kSteps = 20;
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        const QColor greyed = palette.color(Group::Disabled, role);
        const QColor live = palette.color(Group::Active, role);
        QColor ink = greyed;
        // The contrast is tested before each step, so a grey that already passes stays untouched.
        // Otherwise the ink moves a twentieth of the way at a time: a channel going from 0.6 to 0
        // stands at 0.45 after step 5. Step 20 reaches the live colour, which is then used even if
        // it falls short itself.
        for (int step = 1; step <= kSteps && weakest(ink) < kGreyedTextContrast; ++step) {
            // The cast prevents an integer division, which would give 0 for every step below 20.
            const double t = static_cast<double>(step) / kSteps;
            ink = QColor::fromRgbF(
                static_cast<float>(greyed.redF() + t * (live.redF() - greyed.redF())),
                static_cast<float>(greyed.greenF() + t * (live.greenF() - greyed.greenF())),
                static_cast<float>(greyed.blueF() + t * (live.blueF() - greyed.blueF())));
        }
        // Only the Disabled group is written, so live texts keep the theme's colours.
        palette.setColor(Group::Disabled, role, ink);
    }
    return palette;
}

QColor ToQColor(Colour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

// Alpha is not carried over, so a translucent colour comes back from ToQColor opaque.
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
