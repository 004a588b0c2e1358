#include "map_drawing.h"

namespace sortgrid {

namespace {

// A resident's disc box relative to its cell's top-left pixel: from (1, 1) to (8, 7), that is
// (8r - 7, 8c - 7) to (8r, 8c - 1) on the map.
constexpr int kDiscLeft = 1;
constexpr int kDiscTop = 1;
constexpr int kDiscRight = kCellPixels;
constexpr int kDiscBottom = kCellPixels - 1;

}  // namespace

void MapDrawing::DrawResident(int n) {
    const Resident& resident = world_.Residents()[n];
    const common::Colour colour = kGroupColours[resident.group];
    const int left = kCellPixels * (resident.row - 1);
    const int top = kCellPixels * (resident.column - 1);
    canvas_.SetPen(colour);
    canvas_.SetBrush(colour);
    canvas_.Ellipse(left + kDiscLeft, top + kDiscTop, left + kDiscRight, top + kDiscBottom);
}

void MapDrawing::EraseCell(int row, int column) {
    canvas_.SetPen(common::colours::kBlack);
    canvas_.SetBrush(common::colours::kBlack);
    canvas_.Rectangle(kCellPixels * (row - 1), kCellPixels * (column - 1), kCellPixels * row,
                      kCellPixels * column);
}

void MapDrawing::DrawMap() {
    for (int n = 1; n <= kResidents; ++n) DrawResident(n);
}

void MapDrawing::ClearMap() {
    canvas_.SetPen(common::colours::kBlack);
    canvas_.SetBrush(common::colours::kBlack);
    canvas_.Rectangle(0, 0, canvas_.Width(), canvas_.Height());
}

}  // namespace sortgrid
