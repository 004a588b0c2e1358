#pragma once

#include "ui/plot_pane.h"

namespace sortgrid {

/// What the window's plot pane shows of a run: the measures of each round in the order of the
/// measures table, `similar` and `content` drawn on a 0..1 scale, `movers` on a second one.
common::ui::PlotSpec RunPlotSpec();

}  // namespace sortgrid
