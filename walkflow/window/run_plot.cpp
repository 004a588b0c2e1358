/*
 * Sets the scales on which the measures table's curves are drawn.
 */
#include "run_plot.h"

namespace walkflow {

common::ui::PlotSetup RunPlotSetup() {
    return common::ui::PlotSetupOf(kMeasures, {"walkers out", 0.0, 10.0, true},
                                   {"lane order", 0.0, 1.0, false});
}

}  // namespace walkflow
