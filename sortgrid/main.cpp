// sortgrid, the segregation simulation. Without --headless it opens its window, with the
// command line's choices as the window's initial choices; with --headless it runs once without
// a window and writes the run log to standard output.

#include <QApplication>
#include <QCheckBox>

#include <iostream>
#include <memory>
#include <optional>

#include "command_line.h"
#include "form1.h"
#include "headless_view.h"
#include "options.h"
#include "output_file.h"
#include "random_source.h"
#include "recorded_run.h"
#include "ui/display.h"
#include "world.h"

namespace {

int OpenWindow(int argc, char** argv, const sortgrid::Choices& choices,
               std::optional<std::uint64_t> seed) {
    if (!common::ui::HasDisplay()) {
        common::ui::ReportNoDisplay("sortgrid", std::cerr);
        return common::ui::kNoDisplayStatus;
    }
    QApplication app(argc, argv);
    common::RandomSource random;
    if (seed) random.Pin(*seed);
    sortgrid::TForm1 Form1(random);
    // Pinned again once the window has placed its first population, so that the window's first
    // run repeats the run of `--headless --seed N` line for line.
    if (seed) random.Pin(*seed);
    Form1.RadioGroup1->SetItemIndex(choices.roundsItem);
    Form1.RadioGroup2->SetItemIndex(choices.minimumItem);
    Form1.CheckBox1->setChecked(choices.lifeTime);
    Form1.show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    sortgrid::Choices choices;
    common::CommandLine commandLine(
        "sortgrid",
        "Segregation Simulation: 2000 residents of two groups move to vacant cells until they "
        "are content with their neighbours");
    sortgrid::AddChoices(commandLine, choices);
    common::RunOutputPaths outputs;
    common::AddRunOutputOptions(commandLine, outputs);
    if (const auto status = commandLine.Parse(argc, argv, std::cout, std::cerr)) return *status;
    if (const auto status =
            common::CheckRunOutputOptions("sortgrid", outputs, commandLine.Headless(), std::cerr))
        return *status;
    if (!commandLine.Headless()) return OpenWindow(argc, argv, choices, commandLine.Seed());

    common::RandomSource random;
    if (const auto seed = commandLine.Seed()) random.Pin(*seed);
    const auto world = std::make_unique<sortgrid::World>();
    const int status =
        sortgrid::RunHeadlessWithOutputs(*world, random, choices, outputs, std::cout, std::cerr);
    if (!std::cout.flush()) {
        std::cerr << "sortgrid: the run log could not be written to standard output\n";
        return 1;
    }
    return status;
}
