#pragma once

#include "parameter_table.h"
#include "world.h"

namespace walkflow {

/// The choices of a run as values; the defaults are what the window shows when it opens.
struct Choices {
    int steps = 100;
    int crowdSize = 200;
    CrowdForm crowdForm = CrowdForm::OneShot;
    bool pause = true;
};

// The parameter table: each parameter once, with its command-line name, its column in a sweep's
// file, its help, the field it sets and the window's control (RadioGroup1..3, CheckBox1).

inline constexpr common::NumberParameter<Choices, int, 4> kSteps{
    .option = "steps",
    .column = "steps",
    .help = "Steps of the run",
    .field = &Choices::steps,
    .window =
        {"Steps",
         {{{" 50", "50", 50}, {"100", "100", 100}, {"200", "200", 200}, {"500", "500", 500}}}},
    .range = {1, 100000}};
/// Without a window any crowd size that fits in a start area may be given (up to 525).
inline constexpr common::NumberParameter<Choices, int, 3> kCrowdSize{
    .option = "crowd-size",
    .column = "crowd_size",
    .help = "Walkers per crowd (a start area holds at most 525)",
    .field = &Choices::crowdSize,
    .window = {"Crowd Size",
               {{{" 50 x 2", "50", 50}, {"100 x 2", "100", 100}, {"200 x 2", "200", 200}}}},
    .range = {1, kMaxCrowdSize}};
inline constexpr common::ItemParameter<Choices, CrowdForm, 2> kCrowdForm{
    .option = "crowd-form",
    .column = "crowd_form",
    .help = "one-shot: walkers leave past the far end; cycle: they re-enter at their start edge",
    .field = &Choices::crowdForm,
    .window = {
        "Crowd Form",
        {{{"One Shot", "one-shot", CrowdForm::OneShot}, {"Cycle", "cycle", CrowdForm::Cycle}}}}};
/// "pause" (CheckBox1): the run asks "Continue ?" after step 75; a run without a window answers
/// at once either way.
inline constexpr common::SwitchParameter<Choices> kPause{
    .option = "no-pause",
    .column = "no_pause",
    .help =
        "Untick \"pause\" (a run without a window answers its question after step 75 at once "
        "either way)",
    .field = &Choices::pause,
    .caption = "pause",
    .optionTicks = false};

inline constexpr common::ParameterTable kParameters{kSteps, kCrowdSize, kCrowdForm, kPause};
static_assert(kParameters.WindowShowsDefaults());

}  // namespace walkflow
