#pragma once

#include "one_based.h"

namespace walkflow {

// The coordinate frame: pixels of the corridor view, origin at its top-left corner, X growing
// to the right (across the corridor) and Y downwards (along it).
inline constexpr int kViewWidth = 400;
inline constexpr int kViewHeight = 500;
/// The walls are the lines X = kWallInset and X = kViewWidth - kWallInset, each from
/// Y = kWallMargin to Y = kViewHeight - kWallMargin. They are a picture only: no rule of the
/// walk tests a position against them.
inline constexpr int kWallInset = 90;
inline constexpr int kWallMargin = 50;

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
/// own start edge.
enum class CrowdForm { OneShot, Cycle };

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
};

}  // namespace walkflow
