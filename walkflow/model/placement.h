#pragma once

#include "core/random_source.h"
#include "world.h"

namespace walkflow {

class RunView;

// Start areas: X = kStartLeft + kStartWidth * r1 and, for crowd k,
// Y = kStartDepth * r2 + kCrowdOffset * (k - 1) + kStartTop: crowd 1 in [-100, 45),
// crowd 2 in [450, 595), both in X [100, 300). In a corridor of another width the start areas
// keep kStartInset inside its walls.
inline constexpr double kStartLeft = 100.0;
inline constexpr double kStartWidth = 200.0;
inline constexpr double kStartTop = -100.0;
inline constexpr double kStartDepth = 145.0;
inline constexpr double kCrowdOffset = 550.0;
/// Two walkers of the same crowd start at least this far apart.
inline constexpr double kStartSpacing = 8.0;

/// Random draws for one walker before its crowd gives up drawing and takes the lattice. Random
/// places jam at about 300 to 335 walkers a crowd; up to 200 a walker needs fewer than a
/// hundred draws, so crowds that fitted by drawing alone still do, draw for draw.
inline constexpr int kPlacementTries = 10000;

/// The lattice a crowd falls back on: kLatticeRows rows kLatticeRowStep apart, each of
/// kLatticeColumns places kStartSpacing apart, every other row shifted by half a spacing, so
/// that places of neighbouring rows lie sqrt(4^2 + 7^2) > kStartSpacing apart. All figures are
/// whole or half pixels: distances between places are exact.
inline constexpr double kLatticeRowStep = 7.0;
inline constexpr int kLatticeRows = 21;     // Y offsets 2.5 .. 142.5 of the 145 deep area
inline constexpr int kLatticeColumns = 25;  // X offsets 2 .. 194 or 6 .. 198 of the 200 wide
inline constexpr int kLatticePlaces = kLatticeRows * kLatticeColumns;
static_assert(kLatticePlaces == kMaxCrowdSize, "the largest crowd fills the lattice");

/// Places walkers 1..crowdSize of crowd 1, then of crowd 2, at random in their start areas,
/// drawing a walker's two coordinates afresh while it is closer than kStartSpacing to an
/// earlier walker of its crowd. A crowd whose walker finds no room within kPlacementTries
/// draws starts over on the lattice: each walker in turn takes a place drawn at random among
/// the lattice places still free, so every crowd size up to kMaxCrowdSize fits. Shows each
/// walker's number once while it is placed. In a corridor narrower than the default the lattice
/// has fewer columns and as many more rows, reaching away from the corridor. Inflow places no
/// walker: every walker waits, parked and Finished, to enter.
void GetInitialPositions(World& world, common::RandomSource& random, RunView& view);

}  // namespace walkflow
