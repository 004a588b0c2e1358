// normgrid, the adjustment simulation: agents on a wrap-around grid adjust their strategies to
// their neighbours. Its one description, handed to the shared entry (app/program_entry.h), which
// runs it with or without its window or as a sweep. Built twice: normgrid (no Qt; the window is
// started as normgrid-window) and normgrid-window (POPULACE_WINDOW_PROGRAM: the window too).

#include "app/program_entry.h"
#include "choices.h"
#include "headless_run.h"
#include "measures.h"
#include "sweep_adapter.h"
#if defined(POPULACE_WINDOW_PROGRAM)
#include "form1.h"
#endif

int main(int argc, char** argv) {
    using namespace normgrid;
    using Description =
        common::ui::ProgramDescription<HeadlessOptions, decltype(kParameters), decltype(kMeasures)>;
    return common::ui::ProgramEntry(
        argc, argv, Description {
            .name = "normgrid",
            .title =
                "Adjustment Simulation: agents on a wrap-around grid (50 x 50 by default) adjust "
                "their strategies to their neighbours",
            .parameters = kParameters, .measures = kMeasures, .addOutputOptions = AddOutputOptions,
            .checkOptions = CheckOptions, .runHeadless = RunHeadless,
#if defined(POPULACE_WINDOW_PROGRAM)  // normgrid-window
            .openWindow = common::ui::OpenWindow<TForm1>,
#endif
            .sweepAdapter = MakeSweepAdapter
        });
}
