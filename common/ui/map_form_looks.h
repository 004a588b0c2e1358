#pragma once

#include "canvas/colour.h"
#include "ui/looks.h"

namespace common::ui {

// The looks that the two map windows (normgrid, sortgrid) share.

/// The title (StaticText1): the heavy font at 19 px, navy on the tooltip ground.
inline TextLook MapFormTitleLook() {
    return TextLook{HeavyFont(19), ToQColor(colours::kNavy),
                    ThemeColour(SystemColour::kTooltipBackground)};
}

/// The model number (StaticText2, "Model No.1"): the heavy font at 13 px, window text on the
/// highlighted-text ground.
inline TextLook ModelNumberLook() {
    return TextLook{HeavyFont(13), ThemeColour(SystemColour::kWindowText),
                    ThemeColour(SystemColour::kHighlightText)};
}

}  // namespace common::ui
