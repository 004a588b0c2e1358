#include <iostream>
#include <memory>

#include "command_line.h"
#include "headless_view.h"
#include "options.h"
#include "random_source.h"
#include "world.h"

namespace {

// The window of this program is not part of this version.
int OpenWindow() {
    std::cerr << "sortgrid: the window is not built in this version; use --headless\n";
    return common::CommandLine::kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    sortgrid::Choices choices;
    common::CommandLine commandLine(
        "sortgrid",
        "Segregation Simulation: 2000 residents of two groups move to vacant cells until they "
        "are content with their neighbours");
    sortgrid::AddChoices(commandLine, choices);
    if (const auto status = commandLine.Parse(argc, argv, std::cout, std::cerr)) return *status;
    if (!commandLine.Headless()) return OpenWindow();

    common::RandomSource random;
    if (const auto seed = commandLine.Seed()) random.Pin(*seed);
    const auto world = std::make_unique<sortgrid::World>();
    sortgrid::RunHeadless(*world, random, choices, std::cout);
    if (!std::cout.flush()) {
        std::cerr << "sortgrid: the run log could not be written to standard output\n";
        return 1;
    }
    return 0;
}
