#pragma once

#include <array>

#include "canvas/canvas.h"
#include "canvas/colour.h"
#include "world.h"

namespace walkflow {

/// A movie's frames a second (--movie unless --fps says otherwise, and the window's Record).
inline constexpr double kMovieFps = 25;

/// A walker's disc lies in the box from (x - kDiscReach, y - kDiscReach) to
/// (x + kDiscReach, y + kDiscReach) around its rounded position: 8 pixels across.
inline constexpr int kDiscReach = 4;
/// Inside of a walker's disc, by crowd (1, 2); the outline is black.
inline constexpr std::array<common::Colour, kCrowds> kCrowdColours = {common::colours::kRed,
                                                                      common::colours::kBlue};
inline constexpr common::Colour kOutlineColour = common::colours::kBlack;
inline constexpr common::Colour kWallColour = common::colours::kBlack;

/// `value` rounded to the nearest integer, an exact half to the even neighbour (200.5 -> 200,
/// 201.5 -> 202), whatever the floating-point rounding mode.
double RoundHalfToEven(double value);

/// The corridor view of the crowd window, drawn onto a Canvas: the ground, the two walls and a
/// disc per walker at its position in the world. Reads the world, never changes it.
class CorridorView {
  public:
    /// Draws on `canvas` the walkers of `world`; `ground` is the view's ground colour (the
    /// desktop's window colour).
    CorridorView(common::Canvas& canvas, const World& world, common::Colour ground);

    /// Sizes the view to kViewWidth x kViewHeight, fills it with the ground and draws the
    /// walls; leaves the pen in the ground colour. The window's PaintB.
    void DrawEmptyCorridor();
    /// Draws the two walls again over whatever the discs left on them; leaves the pen in the
    /// ground colour.
    void RedrawWalls();
    /// Draws walker `walker` of crowd `crowd` at its current position in its crowd's colour;
    /// parts outside the view are clipped away.
    void DrawPosition(int crowd, int walker);
    /// Paints the walker's disc at its current position over in the ground colour: the same
    /// pixels that DrawPosition covers there.
    void EraseWalker(int crowd, int walker);
    /// Draws walkers 1..crowdSize of crowd 1, then of crowd 2.
    void DrawInitialPositions();

    common::Colour Ground() const { return ground_; }

  private:
    /// The walls from the view's current size: X = kWallInset and X = width - kWallInset (at
    /// the default corridor width; else at the corridor's sides), each from Y = kWallMargin to
    /// (not including) height - kWallMargin, or the whole height for solid walls.
    void DrawWalls();
    /// The ellipse of a disc at `position` in the current pen and brush.
    void DrawDisc(const Position& position);

    common::Canvas& canvas_;
    const World& world_;
    common::Colour ground_;
};

}  // namespace walkflow
