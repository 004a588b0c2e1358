#pragma once

#include "choice_table.h"
#include "world.h"

namespace walkflow {

// The window's choices, each in one table: the texts its items show, the command line's texts,
// the values a run reads and the item chosen when the window opens.

/// "Steps" (RadioGroup1): the steps of a run.
inline constexpr common::ChoiceTable<int, 4> kStepsChoice{
    "Steps",
    {{{" 50", "50", 50}, {"100", "100", 100}, {"200", "200", 200}, {"500", "500", 500}}},
    1};
/// Without a window any number of steps in this range may be run.
inline constexpr common::ValueRange<int> kStepsRange{1, 100000};
/// "Crowd Size" (RadioGroup2): walkers per crowd.
inline constexpr common::ChoiceTable<int, 3> kCrowdSizeChoice{
    "Crowd Size", {{{" 50 x 2", "50", 50}, {"100 x 2", "100", 100}, {"200 x 2", "200", 200}}}, 2};
/// Without a window any crowd size the walker tables hold may be given.
inline constexpr common::ValueRange<int> kCrowdSizeRange{1, kMaxCrowdSize};
/// "Crowd Form" (RadioGroup3): whether a walker past the far end leaves or re-enters.
inline constexpr common::ChoiceTable<CrowdForm, 2> kCrowdFormChoice{
    "Crowd Form",
    {{{"One Shot", "one-shot", CrowdForm::OneShot}, {"Cycle", "cycle", CrowdForm::Cycle}}},
    0};
/// "pause" (CheckBox1): the run asks "Continue ?" after step 75.
inline constexpr common::SwitchItem kPauseSwitch{"pause", true};

/// The choices of a run as values; the defaults are what the window shows when it opens.
struct Choices {
    int steps = kStepsChoice.InitialValue();
    int crowdSize = kCrowdSizeChoice.InitialValue();
    CrowdForm crowdForm = kCrowdFormChoice.InitialValue();
    bool pause = kPauseSwitch.initiallyOn;
};

}  // namespace walkflow
