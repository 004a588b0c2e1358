#include "map_drawing.h"

#include <cassert>
#include <cstddef>

namespace normgrid {

namespace {

/// Whether a strategy position holds a 1: any nonzero byte counts as 1.
bool IsOne(std::uint8_t position) {
    return position != 0;
}

/// The colour of a DimSize 10 strategy: the prototype with the most agreeing positions, when it
/// agrees in more than PrototypeMatchMin of them.
common::Colour PrototypeColour(const World& world, const StrategyBits& strategy) {
    int best = -1;
    std::size_t chosen = 0;
    for (int k = 1; k <= 4; ++k) {
        const StrategyBits& prototype = world.Prototypes[k];
        int agreeing = 0;
        for (int position = 1; position <= world.DimSize; ++position)
            agreeing += IsOne(strategy[position]) == IsOne(prototype[position]) ? 1 : 0;
        // With these prototypes no two share the highest count, so the first one found is the
        // one whose count equals the best.
        if (agreeing > best) {
            best = agreeing;
            chosen = static_cast<std::size_t>(k - 1);
        }
    }
    if (best <= world.PrototypeMatchMin) return kUnmatchedColour;
    return kPrototypeColours[chosen];
}

}  // namespace

common::Colour CellColour(const World& world, int row, int column) {
    const StrategyBits& strategy = world.StrategyGrid.at(row, column).Strategy;
    switch (world.DimSize) {
        case 2:
            return kPatternColours4[static_cast<std::size_t>(StrategyCode(strategy, 2))];
        case 4:
            return kPatternColours16[static_cast<std::size_t>(StrategyCode(strategy, 4))];
        default:
            assert(world.DimSize == 10);
            return PrototypeColour(world, strategy);
    }
}

void MapDrawing::DrawCell(int row, int column) {
    canvas_.SetPen(common::colours::kBlack);
    canvas_.SetBrush(CellColour(world_, row, column));
    canvas_.Rectangle(kCellPixels * (row - 1), kCellPixels * (column - 1), kCellPixels * row,
                      kCellPixels * column);
}

void MapDrawing::DrawMap() {
    for (int row = 1; row <= kSide; ++row) {
        for (int column = 1; column <= kSide; ++column) DrawCell(row, column);
    }
}

void MapDrawing::StrategyMap() {
    canvas_.SetPen(common::colours::kBlack);
    canvas_.SetBrush(common::colours::kBlack);
    canvas_.Rectangle(0, 0, canvas_.Width(), canvas_.Height());
}

}  // namespace normgrid
