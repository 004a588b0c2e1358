#pragma once

#include "tables/parameter_table.h"
#include "world.h"

namespace walkflow {

/// The choices of a run as values; the defaults are what the window shows when it opens.
struct Choices {
    int steps = 100;
    int crowdSize = 200;
    CrowdForm crowdForm = CrowdForm::OneShot;
    bool pause = true;
    /// Drawn or solid walls, and the corridor's width in pixels (220: the walls at X = 90 and
    /// X = 310).
    WallForm walls = WallForm::Drawn;
    int corridorWidth = kDefaultCorridorWidth;
    /// Walkers a second that enter each start edge; above 0 the crowds take the Inflow form,
    /// whatever the crowd form says.
    double inflow = 0.0;
    /// The scale of every measure with a unit: pixels a metre and seconds a step (see the
    /// science notes: 6 pixels, the least distance, is a body's 0.4 m; a full step of 7 pixels
    /// at the mean speed factor 1 in 0.35 s is 1.33 m/s, a walker's free speed).
    double pixelsPerMetre = 15.0;
    double secondsPerStep = 0.35;
    /// The measurement area of the field's measures: Y from areaAt - areaLength / 2 to
    /// areaAt + areaLength / 2 (the part inside the corridor), between the walls.
    double areaAt = 250.0;
    double areaLength = 100.0;
    /// The length along the corridor of a walker's neighbourhood in the local lane measure.
    double laneLength = 50.0;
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

// The field's options: the window offers none of them yet.
inline constexpr common::ItemParameter<Choices, WallForm, 2> kWalls{
    .option = "walls",
    .column = "walls",
    .help = "drawn: the walls are a picture only; solid: no walker steps through them",
    .field = &Choices::walls,
    .window = {"Walls",
               {{{"Drawn", "drawn", WallForm::Drawn}, {"Solid", "solid", WallForm::Solid}}}},
    .inWindow = false};
/// Narrower corridors keep their start areas 10 pixels inside the walls; a crowd that does not
/// fit them by drawing takes a lattice that reaches as far back as it needs.
inline constexpr common::NumberParameter<Choices, int, 0> kCorridorWidth{
    .option = "corridor-width",
    .column = "corridor_width",
    .help = "The corridor's width in pixels, centred in the view",
    .field = &Choices::corridorWidth,
    .window = {"Corridor Width", {}},
    .range = {40, 380}};
inline constexpr common::NumberParameter<Choices, double, 0> kInflow{
    .option = "inflow",
    .column = "inflow",
    .help =
        "Walkers a second entering each start edge while there is room (the open inflow "
        "form: the corridor starts empty, walkers leave for good past the far end); 0 keeps "
        "--crowd-form",
    .field = &Choices::inflow,
    .window = {"Inflow", {}},
    .range = {0.0, 1000.0}};
inline constexpr common::NumberParameter<Choices, double, 0> kPixelsPerMetre{
    .option = "pixels-per-metre",
    .column = "pixels_per_metre",
    .help = "The scale of the measures: pixels a metre",
    .field = &Choices::pixelsPerMetre,
    .window = {"Pixels per Metre", {}},
    .range = {0.01, 10000.0}};
inline constexpr common::NumberParameter<Choices, double, 0> kSecondsPerStep{
    .option = "seconds-per-step",
    .column = "seconds_per_step",
    .help = "The scale of the measures: seconds a step (also the clock of --inflow)",
    .field = &Choices::secondsPerStep,
    .window = {"Seconds per Step", {}},
    .range = {0.001, 1000.0}};
inline constexpr common::NumberParameter<Choices, double, 0> kAreaAt{
    .option = "area-at",
    .column = "area_at",
    .help = "The middle of the measurement area along the corridor, Y in pixels",
    .field = &Choices::areaAt,
    .window = {"Area At", {}},
    .range = {50.0, 450.0}};
inline constexpr common::NumberParameter<Choices, double, 0> kAreaLength{
    .option = "area-length",
    .column = "area_length",
    .help =
        "The measurement area's length along the corridor in pixels (the part inside the "
        "corridor counts)",
    .field = &Choices::areaLength,
    .window = {"Area Length", {}},
    .range = {1.0, 400.0}};
inline constexpr common::NumberParameter<Choices, double, 0> kLaneLength{
    .option = "lane-length",
    .column = "lane_length",
    .help =
        "The length along the corridor of a walker's neighbourhood in the lane measure, in "
        "pixels",
    .field = &Choices::laneLength,
    .window = {"Lane Length", {}},
    .range = {1.0, 400.0}};

inline constexpr common::ParameterTable kParameters{
    kSteps,  kCrowdSize,      kCrowdForm,      kPause,  kWalls,      kCorridorWidth,
    kInflow, kPixelsPerMetre, kSecondsPerStep, kAreaAt, kAreaLength, kLaneLength};
static_assert(kParameters.WindowShowsDefaults());

}  // namespace walkflow
