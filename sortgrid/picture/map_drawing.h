#pragma once

#include <array>

#include "canvas/canvas.h"
#include "canvas/colour.h"
#include "world.h"

namespace sortgrid {

/// The map view's size in pixels (MapWidth x MapHeight).
inline constexpr int kMapWidth = 400;
inline constexpr int kMapHeight = 400;
/// The side of a cell on the map, in pixels.
inline constexpr int kCellPixels = 8;

/// The disc colour of each group, indexed by `Group` (1 aqua, 2 red); entry 0 is the ground that
/// a vacant cell shows.
inline constexpr std::array<common::Colour, kGroups + 1> kGroupColours = {
    common::colours::kBlack, common::colours::kAqua, common::colours::kRed};

/// The map of residents drawn onto a Canvas: black ground, each resident a solid disc in its
/// group's colour inside its 8 x 8 cell. It only reads the world.
class MapDrawing {
  public:
    MapDrawing(common::Canvas& canvas, const World& world) : canvas_(canvas), world_(world) {}

    /// Resident n as a disc in the box from (8r - 7, 8c - 7) to (8r, 8c - 1) of the cell its
    /// record names: 7 pixels wide, 6 high, leaving the cell's left column and its top and
    /// bottom rows black.
    void DrawResident(int n);
    /// Paints the whole cell at (row, column) black.
    void EraseCell(int row, int column);
    /// Draws all 2000 residents; vacant cells keep the ground.
    void DrawMap();
    /// Paints the whole view black.
    void ClearMap();

  private:
    common::Canvas& canvas_;
    const World& world_;
};

}  // namespace sortgrid
