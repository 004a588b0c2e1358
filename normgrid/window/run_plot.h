#pragma once

#include <array>

#include "measures.h"
#include "ui/plot_pane.h"

namespace normgrid {

/// What the window's plot pane shows of a run: the measures of each round in the order of the
/// measures table, `entropy` (left) and `kept` (right) drawn as curves.
common::ui::PlotSetup RunPlotSetup();

/// One row of measures as the plot pane takes it: in the setup's order, NaN where none.
std::array<double, 5> PlotValues(const RoundMeasures& row);

}  // namespace normgrid
