/*
 * Turns command line options into one run without a window. AddOptions ties each option to a field
 * of HeadlessOptions, CheckOptions tests the output requests, and RunHeadless then picks between a
 * bare run and one that also writes files or a movie.
 */
#include "headless_run.h"

#include <memory>
#include <optional>

#include "choice_option.h"
#include "headless_view.h"
#include "movie/run_movie.h"
#include "record.h"
#include "recorded_run.h"
#include "run.h"
#include "world.h"

namespace sortgrid {

void AddOptions(common::CommandLine& commandLine, HeadlessOptions& options) {
    Choices& choices = options.choices;
    common::AddRangeOption(commandLine, "rounds", "Number of rounds; default 50", kRoundsChoice,
                           kRoundsRange, choices.rounds);
    common::AddRangeOption(commandLine, "minimum",
                           "Share of like neighbours a resident needs to be content; default 0.25",
                           kMinimumChoice, kMinimumRange, choices.minimum);
    commandLine.AddFlag("lifetime",
                        "Run every round even when nobody moves (the LifeTime box); without it "
                        "a round without movers ends the run",
                        choices.lifeTime);
    common::AddRunOutputOptions(commandLine, options.outputs);
    common::AddMovieOptions(commandLine, options.movie, kMovieFps, "round");
}

// The movie's path goes in beside the other outputs, so one check covers them all; an empty result
// means there is no exit status to return yet.
std::optional<int> CheckOptions(const HeadlessOptions& options, bool headless, std::ostream& err) {
    return common::CheckRunOutputOptions("sortgrid", options.outputs, headless, err,
                                         {options.movie.path});
}

int RunHeadless(const HeadlessOptions& options, common::RandomSource& random, std::ostream& log,
                std::ostream& err) {
    common::RunOutputFiles files("sortgrid", options.outputs);
    std::optional<common::RunMovie> movie;
    // An empty path means no movie was asked for, and the optional then stays empty.
    if (!options.movie.path.empty()) {
        movie.emplace("sortgrid", options.movie, "round",
                      common::MovieCaptionParameters(common::ProgramCommand()));
    }
    if (files.Any() || movie) {
        // Everything opens before the first round, so a bad path costs no simulation time. When
        // the files fail to open, the movie is not tried.
        if (!files.Open(err) || (movie && !movie->Open(err)))
            return common::CommandLine::kUsageError;
        // The movie stays owned here and outlives the run; null tells the callee there is none.
        return RunWithOutputs(options.choices, random, files, movie ? &*movie : nullptr, log, err);
    }
    const auto world = std::make_unique<World>();
    HeadlessView view(options.choices, log);
    RunSimulation(*world, random, view);
    return 0;
}

}  // namespace sortgrid
