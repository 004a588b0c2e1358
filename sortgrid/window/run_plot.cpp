/*
 * Combines the measure table with one axis for shares, another for movers.
 */
#include "run_plot.h"

namespace sortgrid {

common::ui::PlotSetup RunPlotSetup() {
    return common::ui::PlotSetupOf(kMeasures, {"share of residents", 0.0, 1.0, false},
                                   {"movers", 0.0, 10.0, true});
}

}  // namespace sortgrid
