#include "headless_run.h"

#include <memory>

#include "random_source.h"
#include "run.h"
#include "world.h"

namespace normgrid {

void AddChoiceOptions(common::CommandLine& commandLine, Choices& choices) {
    // Item texts in the order of the item tables of choices.h.
    commandLine.AddChoice("rounds", "Rounds to run", {"50", "100", "500", "1000"}, choices.Rounds);
    commandLine.AddChoice("pmutation", "Chance that a position flips in a trial variation",
                          {"0.1", "0.2", "0.5"}, choices.Pmutation);
    commandLine.AddChoice("dimsize", "Strategy positions that take part", {"10", "4", "2"},
                          choices.DimSize);
    commandLine.AddChoice("initial-dist", "Chance that an initial strategy bit is 0",
                          {"0.5", "0.4"}, choices.InitialDist);
    commandLine.AddFlag("mutation", "Background mutation after every round", choices.Mutation);
    commandLine.AddFlag("punishment", "Agents punish disagreeing neighbours", choices.Punishment);
}

int RunHeadless(const Choices& choices, std::optional<std::uint64_t> seed, std::ostream& log) {
    auto world = std::make_unique<World>();
    common::RandomSource random;
    if (seed) random.Pin(*seed);
    HeadlessView view(choices, log);
    BitBtn1Click(*world, random, view);
    log.flush();
    return 0;
}

}  // namespace normgrid
