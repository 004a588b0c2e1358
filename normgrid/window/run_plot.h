#pragma once

#include "measures.h"
#include "ui/plot_pane.h"

namespace normgrid {

/// What the window's plot pane shows of a run (the measure table, kMeasures, on these axes): the
/// measures of each round in the order of the
/// measures table, `entropy` (left) and `kept` (right) drawn as curves.
common::ui::PlotSetup RunPlotSetup();

}  // namespace normgrid
