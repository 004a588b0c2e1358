#pragma once
// Checks that the window tests of the three programs share: the layout table against the
// form's widgets, the Speed slider in free space, the picture on the screen, and Enter on a
// control. Each program's own tables and expectations stay in its own tests.

#include <gtest/gtest.h>

#include <QColor>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <span>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "ui/canvas_view.h"
#include "ui/layout.h"
#include "ui/plot_pane.h"
#include "ui/simulation_form.h"

namespace common::ui::checks {

/// Steps a run from its start: Step, and at each of the run's holds Step again, until it has held
/// `holds` times, then Stop run. Returns what the round (step) counter, Edit1, showed at each
/// hold.
template <typename Form>
std::vector<QString> StepThroughHolds(Form& form, std::size_t holds) {
    std::vector<QString> heldAt;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!form.Running() || !form.Plot->Controls().Paused()) return;
        heldAt.push_back(form.Edit1->text());
        if (heldAt.size() < holds)
            form.Plot->Controls().StepButton()->click();
        else
            form.Plot->Controls().StopButton()->click();
    });
    watch.start(0);
    form.Plot->Controls().StepButton()->click();
    watch.stop();
    return heldAt;
}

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
/// that lies directly in the window (the slider's parent).
template <typename Layout>
void ExpectSpeedSliderCoversNoControl(const QWidget& slider, const ControlPlace& sliderPlace,
                                      const Layout& layout) {
    for (const auto& control : layout) {
        if (slider.parentWidget()->objectName() != control.parent || control.place == sliderPlace)
            continue;
        EXPECT_FALSE(slider.geometry().intersects(RectOf(control.place))) << control.name;
    }
}

/// Expects the window's controls where its layout table puts them (ExpectLayout), the plot pane at
/// `plotPane` right of them all with the client area ending kPlotPaneMargin beyond it, and the
/// Speed slider (at `speedSlider` in the table) over no control of the table, and the whole window
/// on a small screen (kSmallScreenWidth x kSmallScreenHeight); a fatal failure when the form
/// lacks a control.
template <typename Layout>
void ExpectLayoutBesideThePlotPane(const QWidget& form, const Layout& layout,
                                   const ControlPlace& plotPane, const ControlPlace& speedSlider) {
    ASSERT_NO_FATAL_FAILURE(ExpectLayout(form, layout));
    ASSERT_NO_FATAL_FAILURE(
        ExpectControlAt(form, "PlotPane", plotPane, form.objectName().toUtf8().constData()));
    EXPECT_EQ(form.width(), plotPane.Right() + kPlotPaneMargin);
    // The whole window, frame included, on a projector's small screen.
    EXPECT_LE(form.width() + kFrameWidth, kSmallScreenWidth);
    EXPECT_LE(form.height() + kFrameHeight, kSmallScreenHeight);
    for (const auto& control : layout)
        EXPECT_LE(control.place.Right(), plotPane.left) << control.name;
    const auto* slider = form.findChild<QWidget*>("SpeedSlider");
    ASSERT_NE(slider, nullptr);
    ExpectSpeedSliderCoversNoControl(*slider, speedSlider, layout);
}

/// Expects Start and End and the run's outputs of `form` as a window opens: "Start" and "End",
/// End the default button and Start not, every counter and run log empty.
void ExpectStartEndAndEmptyOutputs(const SimulationForm& form);

/// The lines of a run log written one a line (as a run without a window writes it), as the
/// window's run log lists them.
QStringList LogLines(const std::string& log);

/// A text on the form (a QLabel) as it opens: its caption, font size and weight, ink and ground.
struct TextCase {
    const char* name;
    const char* text;
    int pixels;
    bool bold;
    QColor ink;
    QColor ground;
};

/// Expects each text of `cases` on `form` as it says, drawn on a ground of its own; a fatal
/// failure when the form lacks one.
void ExpectTexts(const QWidget& form, std::span<const TextCase> cases);

/// A choice group (ChoiceGroup) as it opens: its caption, its items' texts (leading blanks
/// kept), its columns and the item chosen.
struct ChoiceGroupCase {
    const char* name;
    const char* caption;
    QStringList items;
    int columns;
    int chosen;
};

/// Expects each choice group of `cases` on `form` as it says, its items filling the columns
/// top to bottom; a fatal failure when the form lacks one or it holds other items.
void ExpectChoiceGroups(const QWidget& form, std::span<const ChoiceGroupCase> cases);

/// Gives the control `name` of `form` the focus (a choice group's first item for a choice
/// group) and presses Enter on it; a fatal failure when the form has no such control.
void PressEnterOn(QWidget& form, const char* name);

}  // namespace common::ui::checks
