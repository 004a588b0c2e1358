#pragma once

#include <array>

#include "canvas/canvas.h"
#include "canvas/colour.h"
#include "canvas/map_scale.h"
#include "world.h"

namespace sortgrid {

/// The map view's size in pixels (MapWidth x MapHeight).
inline constexpr int kMapWidth = 400;
inline constexpr int kMapHeight = 400;
/// The side of a cell on the map of the original 50 x 50 world, in pixels.
inline constexpr int kCellPixels = 8;
/// Cells of fewer pixels a side than this are filled whole rather than holding a disc.
inline constexpr int kSmallestDiscCell = 6;

/// The disc colour of each group, indexed by `Group` (1 aqua, 2 red, and in worlds of more groups
/// 3 lime, 4 yellow, 5 fuchsia); entry 0 is the ground that
/// a vacant cell shows.
inline constexpr std::array<common::Colour, kMostGroups + 1> kGroupColours = {
    common::colours::kBlack, common::colours::kAqua,   common::colours::kRed,
    common::colours::kLime,  common::colours::kYellow, common::colours::kFuchsia};

/// The map of residents drawn onto a Canvas: black ground, each resident a solid disc in its
/// group's colour inside its cell (8 x 8 pixels for the original world). The cells are as large
/// as the canvas holds them (common::MapScale, row r the horizontal position); cells of fewer
/// than kSmallestDiscCell pixels are filled whole, and a world with more cells a side than the
/// canvas has pixels shows one cell of each pixel. It only reads the world.
class MapDrawing {
  public:
    MapDrawing(common::Canvas& canvas, const World& world) : canvas_(canvas), world_(world) {}

    /// Resident n in the cell its record names: with cells of p pixels starting at (x, y), a
    /// disc in the box from (x + 1, y + 1) to (x + p, y + p - 1), for the original world
    /// (8r - 7, 8c - 7) to (8r, 8c - 1): 7 pixels wide, 6 high, leaving the cell's left column
    /// and its top and bottom rows black.
    void DrawResident(int n);
    /// Paints the whole cell at (row, column) black.
    void EraseCell(int row, int column);
    /// Draws all residents; vacant cells keep the ground.
    void DrawMap();
    /// Paints the whole view black.
    void ClearMap();

  private:
    common::MapScale Scale() const {
        return common::MapScale(canvas_.Width(), canvas_.Height(), world_.Side());
    }
    /// Paints the cell at (row, column) in `colour`: a disc, or the whole cell when `whole` or
    /// when the cells are too small for a disc.
    void PaintCell(const common::MapScale& scale, int row, int column, common::Colour colour,
                   bool whole);

    common::Canvas& canvas_;
    const World& world_;
};

}  // namespace sortgrid
