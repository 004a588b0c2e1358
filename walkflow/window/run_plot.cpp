#include "run_plot.h"

namespace walkflow {

common::ui::PlotSpec RunPlotSpec() {
    using common::ui::PlotScale;
    return common::ui::PlotSpec{.unit = "step",
                                .left = {"walkers out", 0.0, 10.0, true},
                                .right = {"lane order", 0.0, 1.0, false},
                                .measures = {{"out1", PlotScale::kLeft, 0},
                                             {"out2", PlotScale::kLeft, 0},
                                             {"moving", PlotScale::kNone, 0},
                                             {"mean_step", PlotScale::kNone, 3},
                                             {"lane_order", PlotScale::kRight, 3}}};
}

}  // namespace walkflow
