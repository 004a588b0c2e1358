#include "ui/example/example_run.h"

#include <string>

namespace common::ui::example {

void RunExample(ExampleView& view) {
    view.AppendLog("Job Start");
    // An index of -1 becomes a huge unsigned value, so at() throws before the map is cleared.
    const int rounds = kRoundsValues.at(static_cast<std::size_t>(view.RoundsItem()));
    view.ClearMap();
    for (int round = 1; round <= rounds; ++round) {
        if (round == 2 && view.PauseTicked()) view.Confirm("Continue ?");
        view.ShowRound(round);
        for (int cell = 1; cell <= kCells; ++cell) {
            view.ShowCell(cell);
            view.DrawCell(cell, round);
        }
        view.AppendLog("Round " + std::to_string(round));
    }
    view.AppendLog("Normal End of Job");
}

}  // namespace common::ui::example
