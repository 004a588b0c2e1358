// walkflow: two crowds walk towards each other through a corridor. Without --headless the
// program opens its window; with --headless it runs once and writes the run log to standard
// output.
#include <QApplication>
#include <QCheckBox>

#include <iostream>

#include "command_line.h"
#include "form1.h"
#include "headless_run.h"
#include "options.h"
#include "ui/display.h"

namespace {

// The window, with the command line's choices as its initial ones and, with --seed, a pinned
// random source, so a demonstration repeats.
int RunWindow(int argc, char** argv, const walkflow::HeadlessChoices& choices,
              std::optional<std::uint64_t> seed) {
    if (!common::ui::HasDisplay()) {
        common::ui::ReportNoDisplay("walkflow", std::cerr);
        return common::ui::kNoDisplayStatus;
    }
    QApplication app(argc, argv);
    walkflow::TForm1 Form1;
    if (seed) Form1.Random().Pin(*seed);
    Form1.RadioGroup1->SetItemIndex(choices.stepsItem);
    Form1.RadioGroup2->SetItemIndex(choices.crowdSizeItem);
    Form1.RadioGroup3->SetItemIndex(choices.crowdFormItem);
    Form1.CheckBox1->setChecked(choices.pauseTicked);
    Form1.show();
    return QApplication::exec();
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
    if (!commandLine.Headless())
        return RunWindow(argc, argv, options.Choices(), commandLine.Seed());
    return walkflow::RunHeadless(options, commandLine.Seed(), std::cout, std::cerr);
}
