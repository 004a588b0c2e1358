#pragma once

#include <array>

#include "random_source.h"
#include "world.h"

namespace walkflow {

class RunView;
struct RunState;

// Item index of each choice group -> value, and the item selected when the window opens.
inline constexpr std::array<int, 4> kStepsChoices = {50, 100, 200, 500};
inline constexpr std::array<int, 3> kCrowdSizeChoices = {50, 100, 200};
inline constexpr std::array<CrowdForm, 2> kCrowdFormChoices = {CrowdForm::OneShot,
                                                               CrowdForm::Cycle};
inline constexpr int kInitialStepsItem = 1;      // 100 steps
inline constexpr int kInitialCrowdSizeItem = 2;  // 200 x 2
inline constexpr int kInitialCrowdFormItem = 0;  // One Shot
inline constexpr bool kInitialPauseTicked = true;

/// A walker's speed factor is kSlowestSpeed + kSpeedSpread * r, r uniform in [0, 1).
inline constexpr double kSlowestSpeed = 0.6;
inline constexpr double kSpeedSpread = 0.8;

/// Reseeds the random source, reads the three choices (an item outside a table leaves its
/// value as it was) and gives walkers 1..crowdSize of crowd 1, then crowd 2, a fresh speed
/// factor (one draw each, in that order) and clears their Finished flag.
void ReadParameters(World& world, RunState& run, common::RandomSource& random, const RunView& view);

}  // namespace walkflow
