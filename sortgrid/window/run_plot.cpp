#include "run_plot.h"

namespace sortgrid {

common::ui::PlotSpec RunPlotSpec() {
    using common::ui::PlotScale;
    return common::ui::PlotSpec{.unit = "round",
                                .left = {"share of residents", 0.0, 1.0, false},
                                .right = {"movers", 0.0, 10.0, true},
                                .measures = {{"movers", PlotScale::kRight, 0},
                                             {"moved", PlotScale::kNone, 0},
                                             {"similar", PlotScale::kLeft, 3},
                                             {"content", PlotScale::kLeft, 3}}};
}

}  // namespace sortgrid
