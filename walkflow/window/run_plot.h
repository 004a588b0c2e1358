#pragma once

#include "measures.h"
#include "ui/plot_pane.h"

namespace walkflow {

/// What the window's plot pane shows of a run (the measure table, kMeasures, on these axes): the
/// measures of each step in the order of the
/// measures table, `out1` and `out2` (left) and `lane_order` (right, 0..1) drawn as curves.
common::ui::PlotSetup RunPlotSetup();

}  // namespace walkflow
