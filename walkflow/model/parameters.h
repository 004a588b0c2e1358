#pragma once

#include <array>

#include "core/random_source.h"
#include "world.h"

namespace walkflow {

class RunView;
struct RunState;

/// A walker's speed factor is kSlowestSpeed + kSpeedSpread * r, r uniform in [0, 1).
inline constexpr double kSlowestSpeed = 0.6;
inline constexpr double kSpeedSpread = 0.8;

/// Reseeds the random source, reads the three choices and gives walkers 1..crowdSize of crowd 1,
/// then crowd 2, a fresh speed factor (one draw each, in that order) and clears their Finished
/// flag (Inflow: sets it, every walker waiting to enter). Also notes the walls, the corridor's
/// sides and the choices in the run state.
void ReadParameters(World& world, RunState& run, common::RandomSource& random, const RunView& view);

}  // namespace walkflow
