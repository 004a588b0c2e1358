#include "headless_run.h"

#include <memory>

#include "choice_option.h"
#include "headless_view.h"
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
    common::AddRangeOption(commandLine, "size",
                           "Side of the square wrap-around world, in cells (the watched agent and "
                           "the score line's agents stay where they are); default 50",
                           kSizeChoice, kSizeRange, choices.size);
    common::AddChoiceOption(commandLine, "neighbourhood",
                            "Whom an agent plays against and compares with: the four side cells "
                            "or the eight surrounding cells; default four",
                            kNeighbourhoodChoice, choices.neighbourhood);
    common::AddRunOutputOptions(commandLine, options.outputs);
}

std::optional<int> CheckOptions(const HeadlessOptions& options, bool headless, std::ostream& err) {
    return common::CheckRunOutputOptions("normgrid", options.outputs, headless, err);
}

int RunHeadless(const HeadlessOptions& options, common::RandomSource& random, std::ostream& log,
                std::ostream& err) {
    common::RunOutputFiles files("normgrid", options.outputs);
    if (files.Any()) {
        if (!files.Open(err)) return common::CommandLine::kUsageError;
        return RunWithOutputs(options.choices, random, files, log, err);
    }
    auto world = std::make_unique<World>();
    HeadlessView view(options.choices, log);
    RunSimulation(*world, random, view);
    return 0;
}

}  // namespace normgrid
