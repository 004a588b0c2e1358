// walkflow: two crowds walk towards each other through a corridor. Without options the
// program opens its window; with --headless it runs once and writes the run log to standard
// output.
#include <iostream>

#include "command_line.h"
#include "headless_run.h"
#include "options.h"

namespace {

int RunWindow() {
    std::cerr << "walkflow: the window is not built in this version; use --headless "
                 "(see walkflow --help)\n";
    return common::CommandLine::kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    walkflow::HeadlessOptions options;
    common::CommandLine commandLine(
        "walkflow",
        "Crowd Behavior Simulation: two crowds walk towards each other through a corridor.");
    walkflow::RegisterOptions(commandLine, options);
    if (const auto status = commandLine.Parse(argc, argv, std::cout, std::cerr)) return *status;
    if (const auto status = walkflow::CheckOptions(options, commandLine.Headless(), std::cerr))
        return *status;
    if (!commandLine.Headless()) return RunWindow();
    return walkflow::RunHeadless(options, commandLine.Seed(), std::cout, std::cerr);
}
