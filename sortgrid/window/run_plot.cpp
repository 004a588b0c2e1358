#include "run_plot.h"

namespace sortgrid {

common::ui::PlotSetup RunPlotSetup() {
    using common::ui::PlotScale;
    return common::ui::PlotSetup{.unit = "round",
                                 .left = {"share of residents", 0.0, 1.0, false},
                                 .right = {"movers", 0.0, 10.0, true},
                                 .measures = {{"movers", PlotScale::kRight, 0},
                                              {"moved", PlotScale::kNone, 0},
                                              {"similar", PlotScale::kLeft, 3},
                                              {"content", PlotScale::kLeft, 3}}};
}

std::array<double, 4> PlotValues(const RoundMeasures& row) {
    return {common::ui::PlotValue(row.movers), common::ui::PlotValue(row.moved),
            common::ui::PlotValue(row.similar), row.content};
}

}  // namespace sortgrid
