#include "headless_run.h"

#include <memory>
#include <ostream>
#include <string>

#include "cli/command_line.h"
#include "headless_view.h"
#include "io/record.h"
#include "movie/run_movie.h"
#include "recorded_run.h"
#include "run.h"
#include "run/row_thinning.h"
#include "run_records.h"
#include "run_state.h"
#include "trajectory.h"
#include "world.h"

namespace walkflow {

void AddOutputOptions(common::CommandLine& commandLine, HeadlessOptions& options) {
    commandLine.AddOutputFile(common::cli::kTrajectoryOutput, options.trajectoryPath);
    common::AddRunOutputOptions(commandLine, options.outputs);
    common::AddMovieOptions(commandLine, options.movie, kMovieFps, "step",
                            {"walkflow", [] {
                                 return std::pair{kViewWidth, kViewHeight};
                             }});
}

std::optional<int> CheckOptions(const HeadlessOptions& options, bool headless, std::ostream& err) {
    if (!options.trajectoryPath.empty() && !headless) {
        err << "walkflow: --trajectory needs --headless (see walkflow --help)\n";
        return common::CommandLine::kUsageError;
    }
    return common::CheckRunOutputOptions(
        "walkflow", options.outputs, headless, err,
        {{"--trajectory", options.trajectoryPath}, {"--movie", options.movie.path}});
}

int RunHeadless(const HeadlessOptions& options, common::RandomSource& random, std::ostream& log,
                std::ostream& err) {
    // Open the file first, so that a path that cannot be written stops everything at once.
    common::OutputFile trajectoryFile("walkflow", std::string(common::cli::kTrajectoryOutput.file),
                                      options.trajectoryPath, options.outputs.overwrite);
    const bool recording = !options.trajectoryPath.empty();
    if (recording && !trajectoryFile.Open(err)) return common::CommandLine::kUsageError;
    common::RunOutputFiles outputs("walkflow", options.outputs);
    if (!outputs.Open(err)) return common::CommandLine::kUsageError;
    std::optional<common::RunMovie> movie;
    if (!options.movie.path.empty()) {
        movie.emplace("walkflow", options.movie, "step", options.movie.captionParameters);
        if (!movie->Open(err)) return common::CommandLine::kUsageError;
    }

    World world;
    // The table is thinned as it is written (--every, --final).
    std::optional<common::ThinnedTable> thinned;
    std::optional<StatsTable> stats;
    if (std::ostream* table = outputs.Stats())
        stats.emplace(thinned.emplace(*table, common::RunThinning()).Stream());
    std::optional<TrajectoryWriter> trajectory;
    std::optional<FieldTrajectoryWriter> fieldTrajectory;
    if (recording && IsFieldTrajectoryPath(options.trajectoryPath)) {
        fieldTrajectory.emplace(trajectoryFile.Stream());
    } else if (recording) {
        trajectory.emplace(trajectoryFile.Stream());
    }
    std::optional<CorridorPicture> picture;
    bool movieFailed = false;
    common::RunOnHeadlessView<HeadlessView, DrawingView>(
        options.choices, log, outputs.WantsPicture() || movie ? &picture.emplace(world) : nullptr,
        [&](HeadlessView& view) {
            if (trajectory) {
                view.OnStepDone([&trajectory](const RunState& run, const World& crowds) {
                    trajectory->WriteStep(run, crowds);
                });
            }
            if (fieldTrajectory) {
                view.OnStepDone([&fieldTrajectory](const RunState& run, const World& crowds) {
                    fieldTrajectory->WriteStep(run, crowds);
                });
            }
            if (stats) {
                view.OnStepDone([&stats](const RunState& run, const World& crowds) {
                    stats->StepDone(run, crowds);
                });
            }
            if (movie) {
                // Told at the start positions (step 0) and after every step.
                view.OnStepDone([&movie, &picture](const RunState& run, const World&) {
                    movie->RoundDone(picture->Canvas(), run.stepCounter);
                });
            }
            // A movie that fails ends the run at once (it said why); no other file is kept.
            try {
                RunSimulation(world, random, view);
            } catch (const common::RunMovie::Failed&) {
                movieFailed = true;
            }
        });
    if (movieFailed) return common::kOutputWriteError;
    if (thinned) thinned->Finish();
    if (!recording && !outputs.Any() && !movie) return 0;
    log.flush();

    int status = 0;
    if (recording && !trajectoryFile.Close(err)) status = common::kOutputWriteError;
    if (outputs.Finish(picture ? &picture->Canvas() : nullptr, err) != 0)
        status = common::kOutputWriteError;
    if (movie && movie->Finish(picture->Canvas(), err) != 0) status = common::kOutputWriteError;
    return status;
}

}  // namespace walkflow
