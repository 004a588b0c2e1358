#pragma once

#include <string_view>

#include "core/random_source.h"
#include "run_state.h"
#include "world.h"

namespace walkflow {

class RunView;

// The run log: a run appends exactly these seven lines, in this order.
inline constexpr std::string_view kJobStartLine = "Job Start";
inline constexpr std::string_view kInitializeStartLine = "  Initialize Start";
inline constexpr std::string_view kPlacementEndLine = "    GetInitialPosition End";
inline constexpr std::string_view kInitializeEndLine = "  Initialize End";
inline constexpr std::string_view kWalkingStartLine = "  Walking Start";
inline constexpr std::string_view kWalkingEndLine = "  Walking End";
inline constexpr std::string_view kNormalEndLine = "Normal End of Job";

/// With "pause" ticked, the run asks kPauseQuestion once, after step kPauseAfterStep.
inline constexpr int kPauseAfterStep = 75;
inline constexpr std::string_view kPauseQuestion = "Continue ?";

/// One whole run (the window's Start, BitBtn1Click, calls it): set-up, the steps, the log
/// frame.
void RunSimulation(World& world, common::RandomSource& random, RunView& view);
/// The same run on a state record that the caller owns, so that it can read the run's state
/// after it. The record is reset first.
void RunSimulation(World& world, common::RandomSource& random, RunView& view, RunState& run);

/// Set-up: reads the parameters, clears the view, places and draws the walkers (StepDone at
/// step 0) and makes the visiting order.
void Initialize(World& world, RunState& run, common::RandomSource& random, RunView& view);
/// Walker numbers 1..2 x crowdSize in a random order (Fisher-Yates), made once per run.
void MakeVisitingOrder(const World& world, RunState& run, common::RandomSource& random);
/// Exactly run.stepsToRun steps; in each, every walker that has not finished takes its turn
/// in the visiting order; the walls are redrawn after it and StepDone marks its end.
void Walking(World& world, RunState& run, common::RandomSource& random, RunView& view);

}  // namespace walkflow
