#include "world.h"

#include "choices.h"

namespace normgrid {
namespace {

/// With DimSize 10 the map classifies cells by their best prototype match.
constexpr std::uint8_t kPrototypeMatchMinAtDimSize10 = 6;

/// Bits of P1..P4 in the first half (positions 1..h) and the second half (h + 1..DimSize).
struct PrototypeHalves {
    std::uint8_t first;
    std::uint8_t second;
};
constexpr std::array<PrototypeHalves, 4> kPrototypeHalves{{{1, 1}, {0, 0}, {1, 0}, {0, 1}}};

void SetPrototypes(World& world) {
    const int half = world.DimSize / 2;
    for (int k = 1; k <= 4; ++k) {
        const PrototypeHalves bits = kPrototypeHalves[static_cast<std::size_t>(k - 1)];
        for (int position = 1; position <= world.DimSize; ++position)
            world.Prototypes[k][position] = position <= half ? bits.first : bits.second;
    }
}

}  // namespace

int StrategyCode(const StrategyBits& strategy, int dimSize) {
    int code = 0;
    for (int position = 1; position <= dimSize; ++position)
        code = 2 * code + (strategy[position] != 0 ? 1 : 0);
    return code;
}

void Repack(World& world) {
    const auto cells = world.StrategyGrid.Span();
    const auto packed = world.PackedStrategies.Span();
    world.InitialTables = true;
    for (std::size_t at = 0; at < cells.size(); ++at) {
        packed[at] = Pack(cells[at].Strategy);
        world.InitialTables =
            world.InitialTables && cells[at].PunishmentTable == kInitialPunishmentTable;
    }
}

void DefaultValues(World& world, common::RandomSource& random, const RunView& view) {
    random.Reseed();
    const Choices chosen = view.Chosen();
    const double threshold = chosen.initialDist;
    for (int row = 1; row <= kSide; ++row) {
        for (int column = 1; column <= kSide; ++column) {
            AgentCell& cell = world.StrategyGrid.at(row, column);
            for (int position = 1; position <= kStrategyPositions; ++position)
                cell.Strategy[position] = random.Uniform() >= threshold ? 1 : 0;
            world.PackedStrategies.at(row, column) = Pack(cell.Strategy);
            cell.PunishmentTable = kInitialPunishmentTable;
        }
    }
    world.Scores.Fill(0);
    world.InitialTables = true;
    world.DimSize = static_cast<std::uint8_t>(chosen.dimSize);
    if (world.DimSize == 10) world.PrototypeMatchMin = kPrototypeMatchMinAtDimSize10;
    SetPrototypes(world);
}

}  // namespace normgrid
