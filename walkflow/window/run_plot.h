#pragma once

#include <array>

#include "measures.h"
#include "ui/plot_pane.h"

namespace walkflow {

/// What the window's plot pane shows of a run: the measures of each step in the order of the
/// measures table, `out1` and `out2` (left) and `lane_order` (right, 0..1) drawn as curves.
common::ui::PlotSetup RunPlotSetup();

/// One row of measures as the plot pane takes it: in the setup's order, NaN where none.
std::array<double, 5> PlotValues(const StepMeasures& row);

}  // namespace walkflow
