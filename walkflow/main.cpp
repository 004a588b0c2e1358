// walkflow: two crowds walk towards each other through a corridor. The shared entry
// (ui/program_entry.h) runs it with or without its window.

#include "form1.h"
#include "headless_run.h"
#include "sweep_adapter.h"
#include "ui/program_entry.h"

int main(int argc, char** argv) {
    return common::ui::ProgramEntry<walkflow::TForm1, walkflow::HeadlessOptions>(
        argc, argv,
        {"walkflow",
         "Crowd Behavior Simulation: two crowds walk towards each other through a corridor."});
}
