#pragma once

#include <array>

#include "canvas/canvas.h"
#include "canvas/colour.h"
#include "canvas/map_scale.h"
#include "world.h"

namespace normgrid {

/// The map view's size in pixels (MapWidth x MapHeight).
inline constexpr int kMapWidth = 400;
inline constexpr int kMapHeight = 400;
/// The side of a cell on the map of the original 50 x 50 world, in pixels.
inline constexpr int kCellPixels = 8;
/// Cells of fewer pixels a side than this are filled whole in their colour, without an outline.
inline constexpr int kSmallestOutlinedCell = 3;

/// Cell colours with DimSize 2, indexed by StrategyCode (position 1 the more significant bit).
inline constexpr std::array<common::Colour, 4> kPatternColours4 = {
    common::colours::kYellow,   // 00
    common::colours::kFuchsia,  // 01
    common::colours::kLime,     // 10
    common::colours::kNavy,     // 11
};

/// Cell colours with DimSize 4, indexed by StrategyCode (position 1 the most significant bit).
inline constexpr std::array<common::Colour, 16> kPatternColours16 = {
    common::colours::kRed,      // 0000
    common::colours::kFuchsia,  // 0001
    common::colours::kYellow,   // 0010
    common::colours::kWhite,    // 0011
    common::colours::kSilver,   // 0100
    common::colours::kLime,     // 0101
    common::colours::kAqua,     // 0110
    common::colours::kBlue,     // 0111
    common::colours::kTeal,     // 1000
    common::colours::kOlive,    // 1001
    common::colours::kPurple,   // 1010
    common::colours::kMaroon,   // 1011
    common::colours::kGreen,    // 1100
    common::colours::kNavy,     // 1101
    common::colours::kGray,     // 1110
    common::colours::kBlack,    // 1111
};

/// Cell colours with DimSize 10, one per prototype P1..P4 (entry k - 1 for Pk).
inline constexpr std::array<common::Colour, 4> kPrototypeColours = {
    common::colours::kRed,    // P1, all ones
    common::colours::kLime,   // P2, all zeros
    common::colours::kBlue,   // P3, ones in the first half
    common::colours::kBlack,  // P4, ones in the second half
};

/// With DimSize 10, the colour of a cell that matches no prototype well enough.
inline constexpr common::Colour kUnmatchedColour = common::colours::kWhite;

/// The colour of the cell at (row, column), from its Strategy alone: with DimSize 2 and 4 the
/// entry of its StrategyCode in kPatternColours4 or kPatternColours16; with DimSize 10 the colour
/// of the prototype it agrees with in most positions, or white when that best count is no more
/// than PrototypeMatchMin. Reads the world only; positions beyond DimSize never count.
common::Colour CellColour(const World& world, int row, int column);

/// The strategy map drawn onto a Canvas: black ground, each agent a cell with a black outline
/// and its inside in the cell's colour (8 x 8 pixels, 6 x 6 inside, for the original world).
/// The cells are as large as the canvas holds them (common::MapScale); cells of fewer than
/// kSmallestOutlinedCell pixels are filled whole, and a world with more cells a side than the
/// canvas has pixels shows one cell of each pixel. It only reads the world and allocates
/// nothing.
class MapDrawing {
  public:
    MapDrawing(common::Canvas& canvas, const World& world) : canvas_(canvas), world_(world) {}

    /// Pen black, brush CellColour, rectangle over the cell; for the original world from
    /// (8(r - 1), 8(c - 1)) to (8r, 8c): the cell covers x 8(r - 1)..8r - 1 and
    /// y 8(c - 1)..8c - 1 (Row is the horizontal position).
    void DrawCell(int row, int column);
    /// Draws every cell in vertical strips: Row outer, Column inner.
    void DrawMap();
    /// Pen and brush black, one rectangle over the whole view.
    void ClearMap();

  private:
    void DrawCell(const common::MapScale& scale, int row, int column);

    common::Canvas& canvas_;
    const World& world_;
};

}  // namespace normgrid
