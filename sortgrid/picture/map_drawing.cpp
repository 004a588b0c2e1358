/*
 * Turns residents' records into filled shapes on the canvas. Single residents, erased cells and
 * the full map all go through PaintCell, which places a cell by the scale and chooses between disc
 * and square. Drawing residents does not erase anything, so a full redraw starts with ClearMap.
 */
#include "map_drawing.h"

#include <algorithm>

namespace sortgrid {

void MapDrawing::PaintCell(const common::MapScale& scale, int row, int column,
                           common::Colour colour, bool whole) {
    // On a scaled-down map several cells fall on one pixel, and just the one chosen for it is
    // painted.
    if (!scale.Shown(row - 1) || !scale.Shown(column - 1)) return;
    // A scaled-down map has pitch 0, which would paint nothing.
    const int pitch = std::max(scale.Pitch(), 1);
    const int left = scale.Start(row - 1);
    const int top = scale.Start(column - 1);
    canvas_.SetPen(colour);
    canvas_.SetBrush(colour);
    if (whole || pitch < kSmallestDiscCell) {
        canvas_.Rectangle(left, top, left + pitch, top + pitch);
    } else {
        // The disc leaves the cell's left column and its top and bottom rows black.
        canvas_.Ellipse(left + 1, top + 1, left + pitch, top + pitch - 1);
    }
}

void MapDrawing::DrawResident(int n) {
    const Resident& resident = world_.Residents()[n];
    PaintCell(Scale(), resident.row, resident.column, kGroupColours[resident.group], false);
}

void MapDrawing::EraseCell(int row, int column) {
    PaintCell(Scale(), row, column, common::colours::kBlack, true);
}

void MapDrawing::DrawMap() {
    // Taken once, as the scale is the same for all residents.
    const common::MapScale scale = Scale();
    for (int n = 1; n <= world_.ResidentCount(); ++n) {
        const Resident& resident = world_.Residents()[n];
        PaintCell(scale, resident.row, resident.column, kGroupColours[resident.group], false);
    }
}

void MapDrawing::ClearMap() {
    canvas_.SetPen(common::colours::kBlack);
    canvas_.SetBrush(common::colours::kBlack);
    canvas_.Rectangle(0, 0, canvas_.Width(), canvas_.Height());
}

}  // namespace sortgrid
