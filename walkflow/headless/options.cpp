/*
 * Registers the command line options of a run without a window, checks that they fit together and
 * works out the choices the run uses. Parsing fills the fields of HeadlessOptions through the
 * references given at registration, so the options object has to outlive the parsing. CheckOptions
 * and Choices() make sense only afterwards.
 */
#include "options.h"

#include <ostream>

namespace walkflow {

HeadlessChoices HeadlessOptions::Choices() const {
    HeadlessChoices chosen = choices;
    // Works on a copy, so the parsed `choices` stay as they were. The flag can only untick:
    // without --no-pause the value already in `choices` stands.
    if (noPause) chosen.pauseTicked = false;
    return chosen;
}

void RegisterOptions(common::CommandLine& commandLine, HeadlessOptions& options) {
    // The values in the order of the window's items, so that a value's index is its item.
    commandLine.AddChoice("steps", "Steps of the run (default 100)", {"50", "100", "200", "500"},
                          options.choices.stepsItem);
    commandLine.AddChoice("crowd-size", "Walkers per crowd (default 200)", {"50", "100", "200"},
                          options.choices.crowdSizeItem);
    commandLine.AddChoice("crowd-form",
                          "one-shot: walkers leave past the far end; cycle: they re-enter at "
                          "their start edge (default one-shot)",
                          {"one-shot", "cycle"}, options.choices.crowdFormItem);
    commandLine.AddFlag("no-pause",
                        "Untick \"pause\" (a run without a window answers its question after "
                        "step 75 at once either way)",
                        options.noPause);
    commandLine.AddFile("trajectory",
                        "With --headless: write every walker's position after every step to "
                        "FILE as CSV (step,crowd,walker,x,y,finished; step 0 is the start)",
                        options.trajectoryPath);
    common::AddRunOutputOptions(commandLine, options.outputs);
}

// Returns at the first conflict, so a trajectory without --headless hides what the shared check
// would say. That check also receives the trajectory path, to hold it against the other output
// files.
std::optional<int> CheckOptions(const HeadlessOptions& options, bool headless, std::ostream& err) {
    if (!options.trajectoryPath.empty() && !headless) {
        err << "walkflow: --trajectory needs --headless (see walkflow --help)\n";
        return common::CommandLine::kUsageError;
    }
    return common::CheckRunOutputOptions("walkflow", options.outputs, headless, err,
                                         {options.trajectoryPath});
}

}  // namespace walkflow
