// normgrid, the adjustment simulation. Without options it opens its window; with --headless it
// runs once without a window and writes the run log to standard output.

#include <iostream>
#include <locale>
#include <stdexcept>

#include "command_line.h"
#include "headless_run.h"

namespace {

/// The log writes the entropy with the decimal separator of the user's locale; a locale that
/// the environment names but the system does not have leaves the classic "C" locale.
void UseUserLocale() {
    try {
        std::locale::global(std::locale(""));
    } catch (const std::runtime_error&) {
    }
}

int OpenWindow() {
    std::cerr << "normgrid: the window is not built in this version; use --headless "
                 "(see normgrid --help)\n";
    return common::CommandLine::kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    UseUserLocale();
    common::CommandLine commandLine("normgrid",
                                    "Adjustment Simulation: agents on a 50 x 50 grid "
                                    "adjust their strategies to their neighbours");
    normgrid::Choices choices;
    normgrid::AddChoiceOptions(commandLine, choices);
    if (const auto status = commandLine.Parse(argc, argv, std::cout, std::cerr)) return *status;
    if (!commandLine.Headless()) return OpenWindow();
    const int status = normgrid::RunHeadless(choices, commandLine.Seed(), std::cout);
    if (!std::cout) {  // a full disk or a closed output: say so rather than end quietly
        std::cerr << "normgrid: could not write the run log to standard output\n";
        return 1;
    }
    return status;
}
