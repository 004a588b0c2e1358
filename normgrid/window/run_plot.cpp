#include "run_plot.h"

namespace normgrid {

common::ui::PlotSetup RunPlotSetup() {
    using common::ui::PlotScale;
    return common::ui::PlotSetup{.unit = "round",
                                 .left = {"entropy", 0.0, 1.0, true},
                                 .right = {"variations kept", 0.0, 10.0, true},
                                 .measures = {{"kept", PlotScale::kRight, 0},
                                              {"entropy", PlotScale::kLeft, 4},
                                              {"strategies", PlotScale::kNone, 0},
                                              {"top_share", PlotScale::kNone, 3},
                                              {"agreement", PlotScale::kNone, 3}}};
}

std::array<double, 5> PlotValues(const RoundMeasures& row) {
    return {common::ui::PlotValue(row.kept), row.entropy, static_cast<double>(row.strategies),
            row.topShare, row.agreement};
}

}  // namespace normgrid
