// normgrid, the adjustment simulation: agents on a 50 x 50 grid adjust their strategies to their
// neighbours. The shared entry (ui/program_entry.h) runs it with or without its window.

#include "form1.h"
#include "headless_run.h"
#include "sweep_adapter.h"
#include "ui/program_entry.h"

int main(int argc, char** argv) {
    return common::ui::ProgramEntry<normgrid::TForm1, normgrid::HeadlessOptions>(
        argc, argv,
        {"normgrid",
         "Adjustment Simulation: agents on a 50 x 50 grid adjust their strategies to their "
         "neighbours"});
}
