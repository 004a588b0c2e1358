#pragma once

#include "random_source.h"
#include "world.h"

namespace walkflow {

class RunView;

// Start areas: X = kStartLeft + kStartWidth * r1 and, for crowd k,
// Y = kStartDepth * r2 + kCrowdOffset * (k - 1) + kStartTop: crowd 1 in [-100, 45),
// crowd 2 in [450, 595), both in X [100, 300).
inline constexpr double kStartLeft = 100.0;
inline constexpr double kStartWidth = 200.0;
inline constexpr double kStartTop = -100.0;
inline constexpr double kStartDepth = 145.0;
inline constexpr double kCrowdOffset = 550.0;
/// Two walkers of the same crowd start at least this far apart.
inline constexpr double kStartSpacing = 8.0;

/// Places walkers 1..crowdSize of crowd 1, then of crowd 2, at random in their start areas,
/// drawing a walker's two coordinates afresh while it is closer than kStartSpacing to an
/// earlier walker of its crowd. Shows each walker's number once while it is placed.
void GetInitialPositions(World& world, common::RandomSource& random, RunView& view);

}  // namespace walkflow
