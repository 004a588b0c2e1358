#pragma once

#include <array>

#include "measures.h"
#include "ui/plot_pane.h"

namespace sortgrid {

/// What the window's plot pane shows of a run: the measures of each round in the order of the
/// measures table, `similar` and `content` drawn on a 0..1 scale, `movers` on a second one.
common::ui::PlotSetup RunPlotSetup();

/// One row of measures as the plot pane takes it: in the setup's order, NaN where none.
std::array<double, 4> PlotValues(const RoundMeasures& row);

}  // namespace sortgrid
