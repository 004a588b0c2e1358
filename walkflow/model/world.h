#pragma once

#include "core/one_based.h"

namespace walkflow {

// The coordinate frame: pixels of the corridor view, origin at its top-left corner, X growing
// to the right (across the corridor) and Y downwards (along it).
inline constexpr int kViewWidth = 400;
inline constexpr int kViewHeight = 500;
/// The walls are the lines X = kWallInset and X = kViewWidth - kWallInset, each from
/// Y = kWallMargin to Y = kViewHeight - kWallMargin, at the default corridor width. Drawn walls
/// are a picture only: no rule of the walk tests a position against them. Solid walls bound
/// every step (see WallForm).
inline constexpr int kWallInset = 90;
inline constexpr int kWallMargin = 50;
/// The corridor's width at the walls' default places, and the X of its middle.
inline constexpr int kDefaultCorridorWidth = kViewWidth - 2 * kWallInset;
inline constexpr double kCorridorMiddle = kViewWidth / 2.0;

inline constexpr int kCrowds = 2;
/// The tables hold this many walkers per crowd, the largest crowd size that can be chosen: as
/// many as a start area holds with its walkers kept apart (see GetInitialPositions).
inline constexpr int kMaxCrowdSize = 525;

/// A table with one entry per walker, indexed [crowd][walker]: crowd 1..2, walker 1..525.
template <typename T>
using CrowdTable = common::OneBasedArray<common::OneBasedArray<T, kMaxCrowdSize>, kCrowds>;

struct Position {
    double x = 0.0;
    double y = 0.0;
};

/// Crowd 1 starts above the corridor and walks down; crowd 2 starts below it and walks up.
/// OneShot: a walker that has passed the far end leaves for good. Cycle: it re-enters at its
/// own start edge. Inflow: the corridor starts empty; walkers enter each start edge at a set
/// rate while there is room, and leave for good past the far end, which frees them to enter
/// again later as new walkers.
enum class CrowdForm { OneShot, Cycle, Inflow };

/// Drawn: the walls are a picture only (walkers may pass them). Solid: no step ends closer than
/// kWallReach to a wall, nor beyond it; the walls run, in line, the whole length of the view,
/// so that the waiting areas are as wide as the corridor.
enum class WallForm { Drawn, Solid };

/// Where the corridor stands across the view: its walls at X = left and X = right.
struct CorridorSides {
    double left = kWallInset;
    double right = kViewWidth - kWallInset;
    double Width() const { return right - left; }
};

/// The sides of a corridor `width` pixels wide, centred in the view; the default width gives
/// exactly the walls at kWallInset.
inline CorridorSides SidesOf(int width) {
    return {kCorridorMiddle - width / 2.0, kCorridorMiddle + width / 2.0};
}

/// Start areas and re-entries keep this far inside the walls (10 pixels at the default width:
/// X from 100 to 300).
inline constexpr double kStartInset = 10.0;

/// The program-wide state of the crowds, created once by the program and kept across runs.
/// Each run rewrites the positions of walkers 1..crowdSize; entries above keep old values that
/// no part of the run reads.
struct World {
    /// Where every walker is; a walker that has left for good is parked (see kParkedAt).
    CrowdTable<Position> walkerTable;
    /// Walkers per crowd in the current (or last) run: 50, 100 or 200 in the window, up to
    /// kMaxCrowdSize without it.
    int crowdSize = kMaxCrowdSize;
    CrowdForm crowdForm = CrowdForm::OneShot;
    WallForm walls = WallForm::Drawn;
    CorridorSides sides;
};

}  // namespace walkflow
