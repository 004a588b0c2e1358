/*
 * Ties three options to fields of the caller's Choices. Rounds and minimum go into item fields,
 * not values, so the order of the texts matters; lifetime is a plain switch.
 */
#include "options.h"

namespace sortgrid {

void AddChoices(common::CommandLine& commandLine, Choices& choices) {
    commandLine.AddChoice("rounds", "Number of rounds; default 50", {"1", "50", "100", "200"},
                          choices.roundsItem);
    commandLine.AddChoice("minimum",
                          "Share of like neighbours a resident needs to be content; default 0.25",
                          {"0.25", "0.5"}, choices.minimumItem);
    commandLine.AddFlag("lifetime",
                        "Run every round even when nobody moves (the LifeTime box); without it "
                        "a round without movers ends the run",
                        choices.lifeTime);
}

}  // namespace sortgrid
