#include "map_drawing.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace normgrid {

namespace {

static_assert(kStrategyPositions == 10, "a strategy's positions are packed as 8 + 2 bytes");

/// A strategy's positions 1..8 and 9..10, one byte each, 1 where the position is nonzero and 0
/// elsewhere: the bytes of the XOR of two of them add up to the positions where they differ.
struct PositionBytes {
    std::uint64_t first8;
    std::uint64_t last2;
};

constexpr std::uint64_t kByteOnes = 0x0101010101010101ull;

/// Each byte of `bytes` becomes 1 when it is nonzero and stays 0 otherwise.
std::uint64_t NonzeroBytesAsOnes(std::uint64_t bytes) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    return ((((bytes & kLow7) + kLow7) | bytes) >> 7) & kByteOnes;
}

PositionBytes Positions(const StrategyBits& strategy) {
    const std::uint8_t* bytes = strategy.Span().data();
    std::uint64_t first8 = 0;
    std::uint64_t last2 = 0;
    std::memcpy(&first8, bytes, 8);
    std::memcpy(&last2, bytes + 8, 2);
    return {NonzeroBytesAsOnes(first8), NonzeroBytesAsOnes(last2)};
}

/// The positions 1..10 in which two strategies agree.
int Agreements(const PositionBytes& a, const PositionBytes& b) {
    // Bytes of 0..2 (a difference in the first eight and in the last two positions); the
    // multiplication adds all eight bytes up in the top one.
    const std::uint64_t differences = (a.first8 ^ b.first8) + (a.last2 ^ b.last2);
    return kStrategyPositions - static_cast<int>((differences * kByteOnes) >> 56);
}

/// The colour of a DimSize 10 strategy: the prototype with the most agreeing positions, when it
/// agrees in more than prototypeMatchMin of them.
common::Colour PrototypeColour(const World& world, const StrategyBits& strategy) {
    const PositionBytes positions = Positions(strategy);
    int best = Agreements(positions, Positions(world.prototypes[1]));
    std::size_t chosen = 0;
    for (int k = 2; k <= 4; ++k) {
        const int agreeing = Agreements(positions, Positions(world.prototypes[k]));
        // With these prototypes no two share the highest count, so the first one found is the
        // one whose count equals the best. Chosen without branches: which prototype wins is as
        // good as random from cell to cell.
        const bool better = agreeing > best;
        best = better ? agreeing : best;
        chosen = better ? static_cast<std::size_t>(k - 1) : chosen;
    }
    return best > world.prototypeMatchMin ? kPrototypeColours[chosen] : kUnmatchedColour;
}

}  // namespace

common::Colour CellColour(const World& world, int row, int column) {
    const StrategyBits strategy = PositionsOf(world, row, column);
    switch (world.dimSize) {
        case 2:
            return kPatternColours4[static_cast<std::size_t>(StrategyCode(strategy, 2))];
        case 4:
            return kPatternColours16[static_cast<std::size_t>(StrategyCode(strategy, 4))];
        default:
            assert(world.dimSize == 10);
            return PrototypeColour(world, strategy);
    }
}

void MapDrawing::DrawCell(int row, int column) {
    DrawCell(common::MapScale(canvas_.Width(), canvas_.Height(), world_.Side()), row, column);
}

void MapDrawing::DrawCell(const common::MapScale& scale, int row, int column) {
    if (!scale.Shown(row - 1) || !scale.Shown(column - 1)) return;
    const int pitch = std::max(scale.Pitch(), 1);
    const int left = scale.Start(row - 1);
    const int top = scale.Start(column - 1);
    const common::Colour colour = CellColour(world_, row, column);
    canvas_.SetPen(pitch < kSmallestOutlinedCell ? colour : common::colours::kBlack);
    canvas_.SetBrush(colour);
    canvas_.Rectangle(left, top, left + pitch, top + pitch);
}

void MapDrawing::DrawMap() {
    const common::MapScale scale(canvas_.Width(), canvas_.Height(), world_.Side());
    for (int row = 1; row <= world_.Side(); ++row) {
        if (!scale.Shown(row - 1)) continue;
        for (int column = 1; column <= world_.Side(); ++column) DrawCell(scale, row, column);
    }
}

void MapDrawing::ClearMap() {
    canvas_.SetPen(common::colours::kBlack);
    canvas_.SetBrush(common::colours::kBlack);
    canvas_.Rectangle(0, 0, canvas_.Width(), canvas_.Height());
}

}  // namespace normgrid
