#include "run_plot.h"

namespace walkflow {

common::ui::PlotSetup RunPlotSetup() {
    using common::ui::PlotScale;
    return common::ui::PlotSetup{.unit = "step",
                                 .left = {"walkers out", 0.0, 10.0, true},
                                 .right = {"lane order", 0.0, 1.0, false},
                                 .measures = {{"out1", PlotScale::kLeft, 0},
                                              {"out2", PlotScale::kLeft, 0},
                                              {"moving", PlotScale::kNone, 0},
                                              {"mean_step", PlotScale::kNone, 3},
                                              {"lane_order", PlotScale::kRight, 3}}};
}

std::array<double, 5> PlotValues(const StepMeasures& row) {
    return {static_cast<double>(row.out1), static_cast<double>(row.out2),
            common::ui::PlotValue(row.moving), common::ui::PlotValue(row.meanStep),
            common::ui::PlotValue(row.laneOrder)};
}

}  // namespace walkflow
