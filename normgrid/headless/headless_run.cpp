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

namespace normgrid {

void AddOptions(common::CommandLine& commandLine, HeadlessOptions& options) {
    Choices& choices = options.choices;
    common::AddRangeOption(commandLine, "rounds", "Rounds to run", kRoundsChoice, kRoundsRange,
                           choices.rounds);
    common::AddRangeOption(commandLine, "pmutation",
                           "Chance that a position flips in a trial variation", kPmutationChoice,
                           kPmutationRange, choices.pmutation);
    common::AddChoiceOption(commandLine, "dimsize", "Strategy positions that take part",
                            kDimSizeChoice, choices.dimSize);
    common::AddRangeOption(commandLine, "initial-dist", "Chance that an initial strategy bit is 0",
                           kInitialDistChoice, kInitialDistRange, choices.initialDist);
    commandLine.AddFlag("mutation", "Background mutation after every round", choices.mutation);
    commandLine.AddFlag("punishment", "Agents punish disagreeing neighbours", choices.punishment);
    common::AddRunOutputOptions(commandLine, options.outputs);
    common::AddMovieOptions(commandLine, options.movie, kMovieFps, "round");
}

std::optional<int> CheckOptions(const HeadlessOptions& options, bool headless, std::ostream& err) {
    return common::CheckRunOutputOptions("normgrid", options.outputs, headless, err,
                                         {options.movie.path});
}

int RunHeadless(const HeadlessOptions& options, common::RandomSource& random, std::ostream& log,
                std::ostream& err) {
    common::RunOutputFiles files("normgrid", options.outputs);
    std::optional<common::RunMovie> movie;
    if (!options.movie.path.empty()) {
        movie.emplace("normgrid", options.movie, "round",
                      common::MovieCaptionParameters(common::ProgramCommand()));
    }
    if (files.Any() || movie) {
        if (!files.Open(err) || (movie && !movie->Open(err)))
            return common::CommandLine::kUsageError;
        return RunWithOutputs(options.choices, random, files, movie ? &*movie : nullptr, log, err);
    }
    auto world = std::make_unique<World>();
    HeadlessView view(options.choices, log);
    RunSimulation(*world, random, view);
    return 0;
}

}  // namespace normgrid
