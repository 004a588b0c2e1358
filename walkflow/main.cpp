// walkflow: two crowds walk towards each other through a corridor. Its one description, handed to
// the shared entry (app/program_entry.h), which runs it with or without its window or as a sweep.
// Built twice: walkflow (no Qt; the window is started as walkflow-window) and walkflow-window
// (POPULACE_WINDOW_PROGRAM: the window too).

#include "app/program_entry.h"
#include "choices.h"
#include "headless_run.h"
#include "measures.h"
#include "sweep_adapter.h"
#if defined(POPULACE_WINDOW_PROGRAM)
#include "form1.h"
#endif

int main(int argc, char** argv) {
    using namespace walkflow;
    using Description =
        common::ui::ProgramDescription<HeadlessOptions, decltype(kParameters), decltype(kMeasures)>;
    return common::ui::ProgramEntry(
        argc, argv, Description {
            .name = "walkflow",
            .title =
                "Crowd Behavior Simulation: two crowds walk towards each other through a corridor.",
            .parameters = kParameters, .measures = kMeasures, .addOutputOptions = AddOutputOptions,
            .checkOptions = CheckOptions, .runHeadless = RunHeadless,
#if defined(POPULACE_WINDOW_PROGRAM)  // walkflow-window
            .openWindow = common::ui::OpenWindow<TForm1>,
#endif
            .sweepAdapter = MakeSweepAdapter
        });
}
