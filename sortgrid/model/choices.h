#pragma once

#include "choice_table.h"
#include "world.h"

namespace sortgrid {

// The window's choices, each in one table: the texts its items show, the command line's texts,
// the values a run reads and the item chosen when the window opens.

/// "Rounds" (RadioGroup1): the rounds of a run.
inline constexpr common::ChoiceTable<int, 4> kRoundsChoice{
    "Rounds", {{{"1", "1", 1}, {"50", "50", 50}, {"100", "100", 100}, {"200", "200", 200}}}, 1};
/// Without a window any number of rounds in this range may be run.
inline constexpr common::ValueRange<int> kRoundsRange{1, 100000};
/// "Minimum" (RadioGroup2): the share of like neighbours a resident needs to be content.
inline constexpr common::ChoiceTable<double, 2> kMinimumChoice{
    "Minimum", {{{"0.25", "0.25", 0.25}, {"0.5", "0.5", 0.5}}}, 0};
/// Without a window any share may be given.
inline constexpr common::ValueRange<double> kMinimumRange{0.0, 1.0};
/// "LifeTime" (CheckBox1): every round is played even when nobody moves.
inline constexpr common::SwitchItem kLifeTimeSwitch{"LifeTime", false};


// The world's settings beside the original ones; each window item chosen at first is the
// original world's.

/// "Size": the side of the square wrap-around world, in cells.
inline constexpr common::ChoiceTable<int, 4> kSizeChoice{
    "Size", {{{"50", "50", 50}, {"100", "100", 100}, {"200", "200", 200}, {"400", "400", 400}}},
    0};
/// Without a window any side in this range may be given.
inline constexpr common::ValueRange<int> kSizeRange{kSmallestSide, kLargestSide};
/// "Vacancies": the share of cells left vacant.
inline constexpr common::ChoiceTable<double, 4> kVacanciesChoice{
    "Vacancies",
    {{{"0.05", "0.05", 0.05}, {"0.1", "0.1", 0.1}, {"0.2", "0.2", 0.2}, {"0.3", "0.3", 0.3}}},
    2};
/// Without a window any share may be given (the world keeps at least one resident and one
/// vacant cell).
inline constexpr common::ValueRange<double> kVacanciesRange{0.0, 1.0};
/// "Group 1": the chance that a placed resident belongs to group 1.
inline constexpr common::ChoiceTable<double, 3> kGroupShareChoice{
    "Group 1", {{{"0.5", "0.5", 0.5}, {"0.3", "0.3", 0.3}, {"0.1", "0.1", 0.1}}}, 0};
/// Without a window any chance may be given.
inline constexpr common::ValueRange<double> kGroupShareRange{0.0, 1.0};
/// "Neighbours": the four side cells or the eight surrounding cells.
inline constexpr common::ChoiceTable<Neighbourhood, 2> kNeighbourhoodChoice{
    "Neighbours", {{{"4", "four", Neighbourhood::Four}, {"8", "eight", Neighbourhood::Eight}}}, 0};
/// "Share of": whether a resident's share of like neighbours is counted over all its neighbour
/// cells or over the occupied ones only.
inline constexpr common::ChoiceTable<ShareOf, 2> kLikeShareOfChoice{
    "Share of", {{{"cells", "cells", ShareOf::Cells}, {"occupied", "occupied", ShareOf::Occupied}}},
    0};
/// "until settled": the run ends after the first round in which nobody moved.
inline constexpr common::SwitchItem kUntilSettledSwitch{"until settled", false};

/// The choices of a run as values; the defaults are what the window shows when it opens.
struct Choices {
    int rounds = kRoundsChoice.InitialValue();
    double minimum = kMinimumChoice.InitialValue();
    bool lifeTime = kLifeTimeSwitch.initiallyOn;
    int size = kSizeChoice.InitialValue();
    double vacancies = kVacanciesChoice.InitialValue();
    double groupShare = kGroupShareChoice.InitialValue();
    Neighbourhood neighbourhood = kNeighbourhoodChoice.InitialValue();
    ShareOf likeShareOf = kLikeShareOfChoice.InitialValue();
    bool untilSettled = kUntilSettledSwitch.initiallyOn;

    /// The world these choices make.
    WorldShape Shape() const { return {size, vacancies, groupShare, neighbourhood}; }
    /// The contentment rule these choices make.
    ContentRule Rule() const { return {likeShareOf, minimum}; }
};

}  // namespace sortgrid
