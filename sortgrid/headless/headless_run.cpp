#include "headless_run.h"

#include <memory>

#include "choice_option.h"
#include "headless_view.h"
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
    common::AddRangeOption(commandLine, "size",
                           "Side of the square wrap-around world, in cells; default 50", kSizeChoice,
                           kSizeRange, choices.size);
    common::AddRangeOption(commandLine, "vacancies",
                           "Share of cells left vacant (the world keeps at least one resident and "
                           "one vacant cell); default 0.2",
                           kVacanciesChoice, kVacanciesRange, choices.vacancies);
    common::AddRangeOption(commandLine, "group-share",
                           "Chance that a placed resident belongs to group 1; default 0.5",
                           kGroupShareChoice, kGroupShareRange, choices.groupShare);
    common::AddChoiceOption(commandLine, "neighbourhood",
                            "Neighbours of a cell: the four side cells or the eight surrounding "
                            "cells; default four",
                            kNeighbourhoodChoice, choices.neighbourhood);
    common::AddChoiceOption(commandLine, "like-share-of",
                            "A resident's share of like neighbours is counted over all its "
                            "neighbour cells or over the occupied ones only (then a resident "
                            "without occupied neighbours is content); default cells",
                            kLikeShareOfChoice, choices.likeShareOf);
    commandLine.AddFlag("until-settled",
                        "End the run after the first round in which nobody moved",
                        choices.untilSettled);
    common::AddRunOutputOptions(commandLine, options.outputs);
}

std::optional<int> CheckOptions(const HeadlessOptions& options, bool headless, std::ostream& err) {
    return common::CheckRunOutputOptions("sortgrid", options.outputs, headless, err);
}

int RunHeadless(const HeadlessOptions& options, common::RandomSource& random, std::ostream& log,
                std::ostream& err) {
    common::RunOutputFiles files("sortgrid", options.outputs);
    if (files.Any()) {
        if (!files.Open(err)) return common::CommandLine::kUsageError;
        return RunWithOutputs(options.choices, random, files, log, err);
    }
    const auto world = std::make_unique<World>();
    HeadlessView view(options.choices, log);
    RunSimulation(*world, random, view);
    return 0;
}

}  // namespace sortgrid
