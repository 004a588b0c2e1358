#include "run_plot.h"

#include <cmath>
#include <optional>

namespace walkflow {

namespace {

template <typename T>
double Value(const std::optional<T>& value) {
    return value ? static_cast<double>(*value) : std::nan("");
}

}  // namespace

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
    return {static_cast<double>(row.out1), static_cast<double>(row.out2), Value(row.moving),
            Value(row.meanStep), Value(row.laneOrder)};
}

}  // namespace walkflow
