// normgrid, the adjustment simulation. Without --headless it opens its window, with the command
// line's choices as the window's initial choices; with --headless it runs once without a window
// and writes the run log to standard output.

#include <QApplication>

#include <cstdint>
#include <iostream>
#include <locale>
#include <optional>
#include <stdexcept>

#include "command_line.h"
#include "form1.h"
#include "headless_run.h"
#include "output_file.h"
#include "random_source.h"
#include "recorded_run.h"
#include "ui/display.h"

namespace {

/// The log writes the entropy with the decimal separator of the user's locale; a locale that
/// the environment names but the system does not have leaves the classic "C" locale.
void UseUserLocale() {
    try {
        std::locale::global(std::locale(""));
    } catch (const std::runtime_error&) {
    }
}

/// The window, with the command line's choices as its initial ones; with --seed the random
/// source is pinned, so a demonstration repeats.
int OpenWindow(int argc, char** argv, const normgrid::Choices& choices,
               std::optional<std::uint64_t> seed) {
    if (!common::ui::HasDisplay()) {
        common::ui::ReportNoDisplay("normgrid", std::cerr);
        return common::ui::kNoDisplayStatus;
    }
    QApplication app(argc, argv);
    common::RandomSource random;
    if (seed) random.Pin(*seed);
    normgrid::TForm1 Form1(random, {.roundsItem = choices.Rounds,
                                    .pmutationItem = choices.Pmutation,
                                    .dimSizeItem = choices.DimSize,
                                    .initialDistItem = choices.InitialDist,
                                    .mutation = choices.Mutation,
                                    .punishment = choices.Punishment});
    // Pinned again once the window has drawn its first world, so that the window's first run
    // repeats the run of `--headless --seed N` with the same choices line for line.
    if (seed) random.Pin(*seed);
    Form1.show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    UseUserLocale();
    common::CommandLine commandLine("normgrid",
                                    "Adjustment Simulation: agents on a 50 x 50 grid "
                                    "adjust their strategies to their neighbours");
    normgrid::Choices choices;
    normgrid::AddChoiceOptions(commandLine, choices);
    common::RunOutputPaths outputs;
    common::AddRunOutputOptions(commandLine, outputs);
    if (const auto status = commandLine.Parse(argc, argv, std::cout, std::cerr)) return *status;
    if (const auto status =
            common::CheckRunOutputOptions("normgrid", outputs, commandLine.Headless(), std::cerr))
        return *status;
    if (!commandLine.Headless()) return OpenWindow(argc, argv, choices, commandLine.Seed());
    const int status = normgrid::RunHeadlessWithOutputs(choices, commandLine.Seed(), outputs,
                                                        std::cout, std::cerr);
    if (!std::cout) {  // a full disk or a closed output: say so rather than end quietly
        std::cerr << "normgrid: could not write the run log to standard output\n";
        return 1;
    }
    return status;
}
