#pragma once

#include "choice_table.h"
#include "neighbourhood.h"

namespace normgrid {

// The window's choices, each in one table: the texts its items show, the command line's texts,
// the values a run reads and the item chosen when the window opens.

/// "Rounds" (RadioGroup1): RoundsToRun.
inline constexpr common::ChoiceTable<int, 4> kRoundsChoice{
    "Rounds",
    {{{"50", "50", 50}, {"100", "100", 100}, {"500", "500", 500}, {"1000", "1000", 1000}}},
    0};
/// Without a window any number of rounds in this range may be run.
inline constexpr common::ValueRange<int> kRoundsRange{1, 100000};
/// "Pmutation" (RadioGroup2): chance that one strategy position flips in a trial variation.
inline constexpr common::ChoiceTable<double, 3> kPmutationChoice{
    "Pmutation", {{{"0.1", "0.1", 0.1}, {"0.2", "0.2", 0.2}, {"0.5", "0.5", 0.5}}}, 1};
/// Without a window any chance may be given.
inline constexpr common::ValueRange<double> kPmutationRange{0.0, 1.0};
/// "DimSize" (RadioGroup3): the number of strategy positions that take part in the rules.
inline constexpr common::ChoiceTable<int, 3> kDimSizeChoice{
    "DimSize", {{{"10", "10", 10}, {" 4", "4", 4}, {" 2", "2", 2}}}, 2};
/// "Initial Dist" (RadioGroup4): chance that an initial strategy bit is 0.
inline constexpr common::ChoiceTable<double, 2> kInitialDistChoice{
    "Initial Dist", {{{"0.5", "0.5", 0.5}, {"0.4", "0.4", 0.4}}}, 0};
/// Without a window any chance may be given.
inline constexpr common::ValueRange<double> kInitialDistRange{0.0, 1.0};
/// "Mutation" (CheckBox1): background mutation after every round.
inline constexpr common::SwitchItem kMutationSwitch{"Mutation", false};
/// "Punishment" (CheckBox2): agents punish disagreeing neighbours.
inline constexpr common::SwitchItem kPunishmentSwitch{"Punishment", false};


// The world's settings beside the original ones; each window item chosen at first is the
// original world's.

/// "Size": the side of the square wrap-around world, in cells.
inline constexpr common::ChoiceTable<int, 4> kSizeChoice{
    "Size", {{{"50", "50", 50}, {"100", "100", 100}, {"200", "200", 200}, {"400", "400", 400}}},
    0};
/// Without a window any side in this range may be given (the watched agent and the agents of
/// the score line stay where they are).
inline constexpr common::ValueRange<int> kSizeRange{3, 2000};
/// "Neighbours": whom an agent plays against and compares with.
inline constexpr common::ChoiceTable<Neighbourhood, 2> kNeighbourhoodChoice{
    "Neighbours", {{{"4", "four", Neighbourhood::Four}, {"8", "eight", Neighbourhood::Eight}}}, 0};

/// The choices of a run as values; the defaults are what the window shows when it opens.
struct Choices {
    int rounds = kRoundsChoice.InitialValue();
    double pmutation = kPmutationChoice.InitialValue();
    int dimSize = kDimSizeChoice.InitialValue();
    double initialDist = kInitialDistChoice.InitialValue();
    bool mutation = kMutationSwitch.initiallyOn;
    bool punishment = kPunishmentSwitch.initiallyOn;
    int size = kSizeChoice.InitialValue();
    Neighbourhood neighbourhood = kNeighbourhoodChoice.InitialValue();
};

}  // namespace normgrid
