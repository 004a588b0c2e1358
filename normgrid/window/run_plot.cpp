/*
 * Pairs the measures table with two axes: entropy from 0 to 1 and variations kept from 0 to 10.
 */
#include "run_plot.h"

namespace normgrid {

common::ui::PlotSetup RunPlotSetup() {
    return common::ui::PlotSetupOf(kMeasures, {"entropy", 0.0, 1.0, true},
                                   {"variations kept", 0.0, 10.0, true});
}

}  // namespace normgrid
