#pragma once

#include "canvas/colour.h"

#include <QColor>
#include <QFont>
#include <QPalette>

#include <optional>

namespace common::ui {

// Fonts. The windows are laid out for the proportional "Japanese Gothic UI" font and for
// "Arial Black". Neither ships with the system, so both are replaced by DejaVu Sans (Debian's
// fonts-dejavu-core), narrowed so that the captions fit the layout's boxes as they did.

/// The narrowing, in percent, of the "Japanese Gothic UI" stand-in.
inline constexpr int kGothicStretch = 78;
/// The narrowing, in percent, of the "Arial Black" stand-in.
inline constexpr int kHeavyStretch = 95;

/// The "Japanese Gothic UI" stand-in at `pixels` pixels: DejaVu Sans narrowed to 78 %.
QFont GothicFont(int pixels, bool bold = false);
/// The window's default font: the Gothic stand-in at 12 pixels.
QFont WindowFont();
/// The "Arial Black" stand-in at `pixels` pixels: DejaVu Sans in its heaviest face (Bold),
/// narrowed to 95 %.
QFont HeavyFont(int pixels);

/// The desktop's colours that the windows name by role; they follow the theme.
enum class SystemColour {
    kButtonFace,         // the form's ground
    kScrollBar,          // the panels' ground
    kWindow,             // ground of text fields and of the crowd view
    kWindowText,         // ordinary text
    kTooltipBackground,  // ground of the title
    kHighlightText,      // ground of the "Model No.1" caption
};
QColor ThemeColour(SystemColour role);

/// The contrast of two colours as the web's accessibility guidelines measure it, from 1 (the
/// same luminance) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

/// The contrast that greyed (disabled) texts keep against their ground: still plainly lighter
/// than the live texts, yet readable.
inline constexpr double kGreyedTextContrast = 4.5;

/// `palette` with readable greyed texts: each text colour of its Disabled group (window text,
/// field text, button text) keeps at least kGreyedTextContrast against every ground a greyed
/// control stands on in the windows (the form, the panels, the buttons, the fields). A colour
/// that falls short moves from the theme's grey towards the live text colour just as far as
/// it needs to.
QPalette WithReadableGreyedTexts(QPalette palette);

QColor ToQColor(Colour colour);
Colour ToColour(const QColor& colour);

/// How a piece of text looks: font, text colour, ground (none: the parent shows through) and
/// where the text sits in its box.
struct TextLook {
    QFont font;
    QColor ink;
    std::optional<QColor> ground;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
};

/// The window's font and text colour on the parent's ground.
TextLook WindowTextLook();
/// Bold navy 13 px: the captions of choice groups and check boxes.
TextLook CaptionLook();
/// Bold 16 px white on navy, centred: the labels that name the counter fields.
TextLook CounterLabelLook();

}  // namespace common::ui
