#pragma once
// Checks that the window tests of the three programs share: the layout table against the
// form's widgets, the Speed slider in free space, the picture on the screen, and Enter on a
// control. Each program's own tables and expectations stay in its own tests.

#include <gtest/gtest.h>

#include <QRect>
#include <QWidget>

#include <string>

#include "canvas/canvas.h"
#include "ui/canvas_view.h"
#include "ui/layout.h"

namespace common::ui::checks {

/// The rectangle of a control's place, relative to its parent.
inline QRect RectOf(const ControlPlace& place) {
    return QRect(place.left, place.top, place.width, place.height);
}

/// Whether two canvases have the same size and the same pixels.
bool SamePixels(const Canvas& a, const Canvas& b);

/// Whether the view on the screen shows exactly its canvas.
bool ScreenShowsCanvas(CanvasView& view);

/// Expects the control `name` of `form` at `place` within the control named `parent`; a fatal
/// failure when the form has no such control.
void ExpectControlAt(const QWidget& form, const char* name, const ControlPlace& place,
                     const char* parent);

/// Expects every control of a layout table (entries with name, place and parent) where the
/// table says; stops at the first control the form lacks, with a fatal failure.
template <typename Layout>
void ExpectLayout(const QWidget& form, const Layout& layout) {
    for (const auto& control : layout) {
        ASSERT_NO_FATAL_FAILURE(ExpectControlAt(form, control.name, control.place, control.parent));
    }
}

/// Expects the Speed slider (at `sliderPlace` in the table) over no control of the layout table
/// that lies directly in the form "Form1".
template <typename Layout>
void ExpectSpeedSliderCoversNoControl(const QWidget& slider, const ControlPlace& sliderPlace,
                                      const Layout& layout) {
    for (const auto& control : layout) {
        if (std::string(control.parent) != "Form1" || control.place == sliderPlace) continue;
        EXPECT_FALSE(slider.geometry().intersects(RectOf(control.place))) << control.name;
    }
}

/// Gives the control `name` of `form` the focus (a choice group's first item for a choice
/// group) and presses Enter on it; a fatal failure when the form has no such control.
void PressEnterOn(QWidget& form, const char* name);

}  // namespace common::ui::checks
