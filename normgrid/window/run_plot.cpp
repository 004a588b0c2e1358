#include "run_plot.h"

namespace normgrid {

common::ui::PlotSpec RunPlotSpec() {
    using common::ui::PlotScale;
    return common::ui::PlotSpec{.unit = "round",
                                .left = {"entropy", 0.0, 1.0, true},
                                .right = {"variations kept", 0.0, 10.0, true},
                                .measures = {{"kept", PlotScale::kRight, 0},
                                             {"entropy", PlotScale::kLeft, 4},
                                             {"strategies", PlotScale::kNone, 0},
                                             {"top_share", PlotScale::kNone, 3},
                                             {"agreement", PlotScale::kNone, 3}}};
}

}  // namespace normgrid
