#include "headless_run.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "command_line.h"
#include "headless_view.h"
#include "recorded_run.h"
#include "run.h"
#include "run_records.h"
#include "run_state.h"
#include "trajectory.h"
#include "world.h"

namespace walkflow {

void AddOutputOptions(common::CommandLine& commandLine, HeadlessOptions& options) {
    commandLine.AddFile("trajectory",
                        "With --headless: write every walker's position after every step to "
                        "FILE as CSV (step,crowd,walker,x,y,finished; step 0 is the start)",
                        options.trajectoryPath);
    common::AddRunOutputOptions(commandLine, options.outputs);
}

std::optional<int> CheckOptions(const HeadlessOptions& options, bool headless, std::ostream& err) {
    if (!options.trajectoryPath.empty() && !headless) {
        err << "walkflow: --trajectory needs --headless (see walkflow --help)\n";
        return common::CommandLine::kUsageError;
    }
    return common::CheckRunOutputOptions("walkflow", options.outputs, headless, err,
                                         {options.trajectoryPath});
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
    common::RunOutputFiles outputs("walkflow", options.outputs);
    if (!outputs.Open(err)) return common::CommandLine::kUsageError;

    World world;
    std::optional<StatsTable> stats;
    if (std::ostream* table = outputs.Stats()) stats.emplace(*table);
    std::optional<TrajectoryWriter> trajectory;
    if (recording) trajectory.emplace(trajectoryFile);
    std::optional<CorridorPicture> picture;
    common::RunOnHeadlessView<HeadlessView, DrawingView>(
        options.choices, log, outputs.WantsPicture() ? &picture.emplace(world) : nullptr,
        [&](HeadlessView& view) {
            if (trajectory) {
                view.OnStepDone([&trajectory](const RunState& run, const World& crowds) {
                    trajectory->WriteStep(run, crowds);
                });
            }
            if (stats) {
                view.OnStepDone([&stats](const RunState& run, const World& crowds) {
                    stats->StepDone(run, crowds);
                });
            }
            RunSimulation(world, random, view);
        });
    if (!recording && !outputs.Any()) return 0;
    log.flush();

    int status = 0;
    if (recording) {
        trajectoryFile.close();
        if (!trajectoryFile) {
            err << "walkflow: writing the trajectory to " << common::Quoted(options.trajectoryPath)
                << " failed; the file is incomplete\n";
            status = kTrajectoryWriteError;
        }
    }
    if (outputs.Finish(picture ? &picture->Canvas() : nullptr, err) != 0)
        status = kTrajectoryWriteError;
    return status;
}

}  // namespace walkflow
