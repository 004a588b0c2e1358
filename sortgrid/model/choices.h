#pragma once

#include "parameter_table.h"

namespace sortgrid {

/// The choices of a run as values; the defaults are what the window shows when it opens.
struct Choices {
    int rounds = 50;
    double minimum = 0.25;
    bool lifeTime = false;
};

// The parameter table: each parameter once, with its command-line name, its column in a sweep's
// file, its help, the field it sets and the window's control (RadioGroup1..2, CheckBox1).

inline constexpr common::NumberParameter<Choices, int, 4> kRounds{
    .option = "rounds",
    .column = "rounds",
    .help = "Rounds to run",
    .field = &Choices::rounds,
    .window = {"Rounds",
               {{{"1", "1", 1}, {"50", "50", 50}, {"100", "100", 100}, {"200", "200", 200}}}},
    .range = {1, 100000}};
inline constexpr common::NumberParameter<Choices, double, 2> kMinimum{
    .option = "minimum",
    .column = "minimum",
    .help = "Share of like neighbours a resident needs to be content",
    .field = &Choices::minimum,
    .window = {"Minimum", {{{"0.25", "0.25", 0.25}, {"0.5", "0.5", 0.5}}}},
    .range = {0.0, 1.0}};
inline constexpr common::SwitchParameter<Choices> kLifeTime{
    .option = "lifetime",
    .column = "lifetime",
    .help =
        "Run every round even when nobody moves (the LifeTime box); without it a round "
        "without movers ends the run",
    .field = &Choices::lifeTime,
    .caption = "LifeTime"};

inline constexpr common::ParameterTable kParameters{kRounds, kMinimum, kLifeTime};
static_assert(kParameters.WindowShowsDefaults());

}  // namespace sortgrid
