#pragma once

#include "choice_table.h"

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

/// The choices of a run as values; the defaults are what the window shows when it opens.
struct Choices {
    int rounds = kRoundsChoice.InitialValue();
    double minimum = kMinimumChoice.InitialValue();
    bool lifeTime = kLifeTimeSwitch.initiallyOn;
};

}  // namespace sortgrid
