// sortgrid, the segregation simulation: residents of two groups move to vacant cells until they
// are content with their neighbours. Its one description, handed to the shared entry
// (app/program_entry.h), which runs it with or without its window or as a sweep.
// Built twice: sortgrid (no Qt; the window is started as sortgrid-window) and sortgrid-window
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
    using namespace sortgrid;
    using Description =
        common::ui::ProgramDescription<HeadlessOptions, decltype(kParameters), decltype(kMeasures)>;
    return common::ui::ProgramEntry(
        argc, argv, Description {
            .name = "sortgrid",
            .title =
                "Segregation Simulation: residents of two groups (2000 on 50 x 50 cells "
                "by default) move to vacant cells until they are content with "
                "their neighbours",
            .parameters = kParameters, .measures = kMeasures, .addOutputOptions = AddOutputOptions,
            .checkOptions = CheckOptions, .runHeadless = RunHeadless,
#if defined(POPULACE_WINDOW_PROGRAM)  // sortgrid-window
            .openWindow = common::ui::OpenWindow<TForm1>,
#endif
            .sweepAdapter = MakeSweepAdapter
        });
}
