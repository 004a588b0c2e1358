#include "world.h"

#include <algorithm>

#include "choices.h"

namespace normgrid {
namespace {

/// With DimSize 10 the map classifies cells by their best prototype match.
constexpr std::uint8_t kPrototypeMatchMinAtDimSize10 = 6;

/// Bits of P1..P4 in the first half (positions 1..h) and the second half (h + 1..dimSize).
struct PrototypeHalves {
    std::uint8_t first;
    std::uint8_t second;
};
constexpr std::array<PrototypeHalves, 4> kPrototypeHalves{{{1, 1}, {0, 0}, {1, 0}, {0, 1}}};

// Reads world.dimSize, which must be set first. Positions beyond it are left as they were. With
// dimSize 10, half is 5 and P3's {1, 0} becomes 1111100000.
void SetPrototypes(World& world) {
    const int half = world.dimSize / 2;
    for (int k = 1; k <= 4; ++k) {
        const PrototypeHalves bits = kPrototypeHalves[static_cast<std::size_t>(k - 1)];
        for (int position = 1; position <= world.dimSize; ++position)
            world.prototypes[k][position] = position <= half ? bits.first : bits.second;
    }
}

}  // namespace

// Each step doubles the code and adds the next bit: 1010 runs through 1, 2, 5, 10.
int StrategyCode(const StrategyBits& strategy, int dimSize) {
    int code = 0;
    for (int position = 1; position <= dimSize; ++position)
        code = 2 * code + (strategy[position] != 0 ? 1 : 0);
    return code;
}

void RecheckTables(World& world) {
    world.initialTables =
        std::all_of(world.punishmentTables.begin(), world.punishmentTables.end(),
                    [](const PunishmentRows& table) { return table == kInitialPunishmentTable; });
}

void DefaultValues(World& world, common::RandomSource& random, const RunView& view) {
    const Choices chosen = view.Chosen();
    if (world.Side() != chosen.size) world.Resize(chosen.size);
    world.neighbourhood = chosen.neighbourhood;
    random.Reseed();
    const double threshold = chosen.initialDist;
    const int side = world.Side();
    for (int row = 1; row <= side; ++row) {
        for (int column = 1; column <= side; ++column) {
            StrategyBits strategy;
            for (int position = 1; position <= kStrategyPositions; ++position)
                strategy[position] = random.Uniform() >= threshold ? 1 : 0;
            SetPositions(world, row, column, strategy);
        }
    }
    world.punishmentTables.Fill(kInitialPunishmentTable);
    world.scores.Fill(0);
    world.initialTables = true;
    world.dimSize = static_cast<std::uint8_t>(chosen.dimSize);
    if (world.dimSize == 10) world.prototypeMatchMin = kPrototypeMatchMinAtDimSize10;
    SetPrototypes(world);
}

}  // namespace normgrid
