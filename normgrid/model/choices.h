#pragma once

#include "neighbourhood.h"
#include "tables/parameter_table.h"

namespace normgrid {

/// Probability that one strategy position flips in the background mutation after a round, as
/// the original has it (--mutation-rate chooses another).
inline constexpr double kBackgroundMutationRate = 0.005;

/// When an agent keeps its trial variation, with Δ the payoff of the variation less the payoff of
/// the strategy it had.
enum class Acceptance {
    Strict,    // Δ > 0: only a variation that pays strictly more (the original's rule)
    NotWorse,  // Δ >= 0: ties are kept too
    Logit,     // with probability 1 / (1 + exp(-beta x Δ)) (Blume's logit choice)
};

/// The choices of a run as values; the defaults are what the window shows when it opens (the
/// world's settings are the original world's).
struct Choices {
    int rounds = 50;
    double pmutation = 0.2;
    int dimSize = 2;
    double initialDist = 0.5;
    bool mutation = false;
    bool punishment = false;
    int size = 50;
    Neighbourhood neighbourhood = Neighbourhood::Four;
    /// The chance that a position flips in the background mutation after a round.
    double mutationRate = kBackgroundMutationRate;
    Acceptance acceptance = Acceptance::Strict;
    /// The logit rule's noise: 0 keeps every variation with chance 1/2, a large beta is the
    /// strict rule with ties kept half the time.
    double beta = 1.0;
    common::VisitingOrderKind visitingOrder = common::VisitingOrderKind::Swaps;
};

// The parameter table: each parameter once, with its command-line name, its column in a sweep's
// file, its help, the field it sets and the window's control (RadioGroup1..4, CheckBox1..2).

inline constexpr common::NumberParameter<Choices, int, 4> kRounds{
    .option = "rounds",
    .column = "rounds",
    .help = "Rounds to run",
    .field = &Choices::rounds,
    .window =
        {"Rounds",
         {{{"50", "50", 50}, {"100", "100", 100}, {"500", "500", 500}, {"1000", "1000", 1000}}}},
    .range = {1, 100000}};
inline constexpr common::NumberParameter<Choices, double, 3> kPmutation{
    .option = "pmutation",
    .column = "pmutation",
    .help = "Chance that a strategy position flips in a trial variation",
    .field = &Choices::pmutation,
    .window = {"Pmutation", {{{"0.1", "0.1", 0.1}, {"0.2", "0.2", 0.2}, {"0.5", "0.5", 0.5}}}},
    .range = {0.0, 1.0}};
inline constexpr common::ItemParameter<Choices, int, 3> kDimSize{
    .option = "dimsize",
    .column = "dimsize",
    .help = "Strategy positions that take part in the rules",
    .field = &Choices::dimSize,
    .window = {"DimSize", {{{"10", "10", 10}, {" 4", "4", 4}, {" 2", "2", 2}}}}};
inline constexpr common::NumberParameter<Choices, double, 2> kInitialDist{
    .option = "initial-dist",
    .column = "initial_dist",
    .help = "Chance that an initial strategy bit is 0",
    .field = &Choices::initialDist,
    .window = {"Initial Dist", {{{"0.5", "0.5", 0.5}, {"0.4", "0.4", 0.4}}}},
    .range = {0.0, 1.0}};
inline constexpr common::SwitchParameter<Choices> kMutation{
    .option = "mutation",
    .column = "mutation",
    .help = "Background mutation after every round",
    .field = &Choices::mutation,
    .caption = "Mutation"};
inline constexpr common::SwitchParameter<Choices> kPunishment{
    .option = "punishment",
    .column = "punishment",
    .help = "Agents punish disagreeing neighbours",
    .field = &Choices::punishment,
    .caption = "Punishment"};

// The world's settings. The window offers them below the original layout, and any other size in
// its settings panel.

inline constexpr common::NumberParameter<Choices, int, 6> kSize{
    .option = "size",
    .column = "size",
    .help =
        "Side of the square wrap-around world, in cells (the watched agent and the score line's "
        "agents stay where they are)",
    .field = &Choices::size,
    .window = common::kSideChoices,
    .range = {3, 2000}};
inline constexpr common::ItemParameter<Choices, Neighbourhood, 2> kNeighbourhood{
    .option = "neighbourhood",
    .column = "neighbourhood",
    .help =
        "Whom an agent plays against and compares with: the four side cells or the eight "
        "surrounding cells",
    .field = &Choices::neighbourhood,
    .window = common::kNeighbourhoodChoices};

// The rules' choices beside the original's. The window's fixed layout has no controls for them;
// its settings panel has.

inline constexpr common::NumberParameter<Choices, double, 0> kMutationRate{
    .option = "mutation-rate",
    .column = "mutation_rate",
    .help =
        "With --mutation: the chance that a strategy position flips in the background "
        "mutation after every round (the original's 0.005)",
    .field = &Choices::mutationRate,
    .window = {"Mutation rate", {}},
    .range = {0.0, 1.0}};
inline constexpr common::ItemParameter<Choices, Acceptance, 3> kAcceptance{
    .option = "acceptance",
    .column = "acceptance",
    .help =
        "When an agent keeps its trial variation, with D its payoff less the current one: "
        "strict (D > 0, the original), not-worse (D >= 0) or logit (with chance "
        "1 / (1 + exp(-beta x D)))",
    .field = &Choices::acceptance,
    .window = {"Acceptance",
               {{{"strict", "strict", Acceptance::Strict},
                 {"not-worse", "not-worse", Acceptance::NotWorse},
                 {"logit", "logit", Acceptance::Logit}}}},
    .inWindow = false};
inline constexpr common::NumberParameter<Choices, double, 0> kBeta{
    .option = "beta",
    .column = "beta",
    .help =
        "With --acceptance logit: the noise parameter beta (0: every variation kept with "
        "chance 1/2; the larger, the closer to the strict rule)",
    .field = &Choices::beta,
    .window = {"Beta", {}},
    .range = {0.0, 1000.0}};
inline constexpr common::ItemParameter<Choices, common::VisitingOrderKind, 2> kVisitingOrder{
    .option = "visiting-order",
    .column = "visiting_order",
    .help =
        "How each round's order of turns is drawn: swaps (the original's 10 passes of N "
        "random swaps) or uniform (one uniformly random permutation, Fisher-Yates)",
    .field = &Choices::visitingOrder,
    .window = common::kVisitingOrderChoices,
    .inWindow = false};

inline constexpr common::ParameterTable kParameters{
    kRounds, kPmutation,     kDimSize,      kInitialDist, kMutation, kPunishment,
    kSize,   kNeighbourhood, kMutationRate, kAcceptance,  kBeta,     kVisitingOrder};
static_assert(kParameters.WindowShowsDefaults());

}  // namespace normgrid
