#include "headless_run.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "choice_option.h"
#include "command_line.h"
#include "headless_view.h"
#include "run.h"
#include "run_state.h"
#include "trajectory.h"
#include "world.h"

namespace walkflow {

void AddOptions(common::CommandLine& commandLine, HeadlessOptions& options) {
    Choices& choices = options.choices;
    common::AddChoiceOption(commandLine, "steps", "Steps of the run (default 100)", kStepsChoice,
                            choices.steps);
    common::AddChoiceOption(commandLine, "crowd-size", "Walkers per crowd (default 200)",
                            kCrowdSizeChoice, choices.crowdSize);
    common::AddChoiceOption(commandLine, "crowd-form",
                            "one-shot: walkers leave past the far end; cycle: they re-enter at "
                            "their start edge (default one-shot)",
                            kCrowdFormChoice, choices.crowdForm);
    auto noPause = std::make_shared<bool>(false);
    commandLine.AddFlag("no-pause",
                        "Untick \"pause\" (a run without a window answers its question after "
                        "step 75 at once either way)",
                        *noPause);
    commandLine.AfterParse([noPause, &choices] {
        if (*noPause) choices.pause = false;
    });
    commandLine.AddFile("trajectory",
                        "With --headless: write every walker's position after every step to "
                        "FILE as CSV (step,crowd,walker,x,y,finished; step 0 is the start)",
                        options.trajectoryPath);
}

std::optional<int> CheckOptions(const HeadlessOptions& options, bool headless, std::ostream& err) {
    if (!options.trajectoryPath.empty() && !headless) {
        err << "walkflow: --trajectory needs --headless (see walkflow --help)\n";
        return common::CommandLine::kUsageError;
    }
    return std::nullopt;
}

int RunHeadless(const HeadlessOptions& options, common::RandomSource& random, std::ostream& log,
                std::ostream& err) {
    // Open the file first, so that a path that cannot be written stops everything at once.
    std::ofstream trajectoryFile;
    const bool recording = !options.trajectoryPath.empty();
    if (recording) {
        errno = 0;
        trajectoryFile.open(options.trajectoryPath, std::ios::out | std::ios::trunc);
        if (!trajectoryFile) {
            err << "walkflow: cannot write the trajectory to "
                << common::Quoted(options.trajectoryPath)
                << (errno != 0 ? std::string(": ") + std::strerror(errno) : "") << '\n';
            return common::CommandLine::kUsageError;
        }
    }

    World world;
    HeadlessView view(options.choices, log);
    std::optional<TrajectoryWriter> trajectory;
    if (recording) {
        trajectory.emplace(trajectoryFile);
        view.OnStepDone([&trajectory](const RunState& run, const World& crowds) {
            trajectory->WriteStep(run, crowds);
        });
    }
    RunSimulation(world, random, view);
    if (!recording) return 0;

    trajectoryFile.close();
    if (!trajectoryFile) {
        err << "walkflow: writing the trajectory to " << common::Quoted(options.trajectoryPath)
            << " failed; the file is incomplete\n";
        return kTrajectoryWriteError;
    }
    return 0;
}

}  // namespace walkflow
