#pragma once

#include <array>

#include "core/random_source.h"
#include "run_state.h"
#include "world.h"

namespace walkflow {

class RunView;

// Constants of the walking rule, in pixels unless stated otherwise.
/// A walker's full step is kStepLength x its speed factor; its look point lies one full step
/// straight ahead.
inline constexpr double kStepLength = 7.0;
/// Walkers within this distance of the look point are marked; oncoming ones beyond the look
/// point press on the walker.
inline constexpr double kMarkRadius = 25.0;
/// An oncoming walker blocks the way when it lies less than kBlockDepth beyond the look point
/// and less than kBlockHalfWidth from the walker's X.
inline constexpr double kBlockDepth = 14.0;
inline constexpr double kBlockHalfWidth = 6.0;
/// A step may not end closer than this to any marked walker.
inline constexpr double kLeastDistance = 6.0;
/// Nor, with solid walls, closer than this to a wall: half the least distance, a walker's
/// half width.
inline constexpr double kWallReach = kLeastDistance / 2;
/// A sidestep deviates this fraction of a turn (45 degrees) from the crowd's heading.
inline constexpr double kSidestepTurn = 0.125;
/// A step that collides is shortened by a third of the full step: L -= L0 / kShortenDivisor.
inline constexpr double kShortenDivisor = 3.0;
/// The shortening stops once the step is no longer than this.
inline constexpr double kLeastStep = 1e-6;
/// A tie of pressures is broken by a draw: below this, the walker turns to smaller X.
inline constexpr double kCoinThreshold = 0.5;
/// OneShot: crowd 1 leaves when Y > kOneShotEndDown, crowd 2 when Y < kOneShotEndUp.
inline constexpr double kOneShotEndDown = 455.0;
inline constexpr double kOneShotEndUp = 45.0;
/// Cycle: crowd 1 re-enters at Y = kCycleEndUp once Y > kCycleEndDown, crowd 2 at
/// Y = kCycleEndDown once Y < kCycleEndUp, each with a new X in [100, 300) (at the default
/// corridor width; kStartInset inside the walls at any).
inline constexpr double kCycleEndDown = 500.0;
inline constexpr double kCycleEndUp = 0.0;
inline constexpr double kReentryLeft = 100.0;
inline constexpr double kReentryWidth = 200.0;
/// Inflow: crowd 1 enters at Y = kOneShotEndUp, crowd 2 at Y = kOneShotEndDown, each at an X
/// drawn as a re-entry's, when no walker stands closer than kStartSpacing there; a walker
/// tries this many X a step before it waits for the next. Both leave as in OneShot.
inline constexpr int kEntryTries = 4;
/// Both coordinates of a walker that has left for good.
inline constexpr double kParkedAt = -999.999;

/// A full turn in radians, as the headings are computed.
inline constexpr double kFullTurn = 6.283185307179586;
inline constexpr double kHalfTurn = kFullTurn / 2;

/// Keep the crowd's heading, or sidestep toward smaller X (Left) or larger X (Right).
enum class SideChoice { None = 0, Left = 1, Right = 2 };

/// Heading of each crowd (row) for each side choice (column), as a fraction of a full turn;
/// Y grows downwards, so 0.25 is straight down and 0.75 straight up.
inline constexpr std::array<std::array<double, 3>, kCrowds> kHeadingFractions = {{
    {0.25, 0.25 + kSidestepTurn, 0.25 - kSidestepTurn},
    {0.75, 0.75 - kSidestepTurn, 0.75 + kSidestepTurn},
}};

/// A heading in radians and a step length in pixels: the step moves a walker by
/// (length cos theta, length sin theta).
struct Stride {
    double theta = 0.0;
    double length = 0.0;
};

/// Looks one full step ahead of walker (crowd, walker): marks every walker within
/// kMarkRadius of the look point, adds up the pressure of the oncoming ones beyond it, and
/// sidesteps away from the stronger side when one of them blocks the way. Writes
/// run.scratch for the same walker's FindFreeStep. Within a step of a run the near walkers are
/// found as run.nearSearch says (the result is the same); the marks themselves are then made
/// only by the scan and the grid.
SideChoice ChooseSide(const World& world, RunState& run, common::RandomSource& random, int crowd,
                      int walker);

/// The step to take from `full` (heading and full step length): the full step, two thirds
/// or one third of it, the first that ends at least kLeastDistance from every marked walker;
/// failing that the same straight sideways, toward the side with less pressure. When both
/// fail the returned length is zero within rounding. Follows ChooseSide for the same walker,
/// with the heading of a side choice and the walker's full step, as StepWalker calls it.
Stride FindFreeStep(const World& world, const RunState& run, common::RandomSource& random,
                    int crowd, int walker, Stride full);

/// Moves walker (crowd, walker) by the free step for `side`: erases it at its old position,
/// stores the new one and draws it there.
void StepWalker(World& world, RunState& run, common::RandomSource& random, RunView& view, int crowd,
                int walker, SideChoice side);

/// After a move: a walker past the end of the corridor leaves for good (OneShot and Inflow:
/// Finished, erased, parked) or re-enters at its start edge with a new X (Cycle: erased,
/// moved, drawn).
void CheckExit(World& world, RunState& run, common::RandomSource& random, RunView& view, int crowd,
               int walker);

/// Inflow, at the start of a step: the walkers due to enter each start edge enter while there
/// is room (see kEntryTries), the waiting walkers of lowest number first; each is drawn.
void EnterWalkers(World& world, RunState& run, common::RandomSource& random, RunView& view);

}  // namespace walkflow
