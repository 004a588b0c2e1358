// sortgrid, the segregation simulation: residents of two groups move to vacant cells until they
// are content with their neighbours. The shared entry (ui/program_entry.h) runs it with or
// without its window.

#include "form1.h"
#include "headless_run.h"
#include "sweep_adapter.h"
#include "ui/program_entry.h"

int main(int argc, char** argv) {
    return common::ui::ProgramEntry<sortgrid::TForm1, sortgrid::HeadlessOptions>(
        argc, argv,
        {"sortgrid",
         "Segregation Simulation: 2000 residents of two groups move to vacant cells until they "
         "are content with their neighbours"});
}
