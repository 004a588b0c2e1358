#include "placement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

#include "run_view.h"
#include "walking_step.h"

namespace walkflow {
namespace {

// Whether `position` is closer than kStartSpacing to one of walkers 1..placed of `crowd`.
// For doubles, sqrt(d2) < s is the same test as d2 < s * s when s * s is exact.
bool TooClose(const World& world, int crowd, int placed, Position position) {
    constexpr double kSpacingSquared = kStartSpacing * kStartSpacing;
    for (int other = 1; other <= placed; ++other) {
        const Position& earlier = world.walkerTable[crowd][other];
        const double dx = position.x - earlier.x;
        const double dy = position.y - earlier.y;
        if (dx * dx + dy * dy < kSpacingSquared) return true;
    }
    return false;
}

// Draws places for walkers 1..crowdSize of `crowd`. Returns the first walker that found no
// room within kPlacementTries draws, or 0 when all of them did.
// The start areas' X: from `left`, `width` wide (kStartLeft and kStartWidth at the default
// corridor width).
struct StartSpan {
    double left;
    double width;
};
StartSpan StartSpanOf(const World& world) {
    return {world.sides.left + kStartInset, world.sides.Width() - 2 * kStartInset};
}

int DrawPlaces(World& world, common::RandomSource& random, RunView& view, int crowd) {
    const double offset = kCrowdOffset * (crowd - 1);
    const StartSpan span = StartSpanOf(world);
    for (int walker = 1; walker <= world.crowdSize; ++walker) {
        view.ShowPlacement(walker);
        Position& position = world.walkerTable[crowd][walker];
        int tries = 0;
        do {
            if (tries++ == kPlacementTries) return walker;
            const double r1 = random.Uniform();
            const double r2 = random.Uniform();
            // Summed in this order, so that crowd 2's Y rounds as 145 r2 + 550 - 100.
            position = {span.left + span.width * r1, kStartDepth * r2 + offset + kStartTop};
        } while (TooClose(world, crowd, walker - 1, position));
    }
    return 0;
}

// Places walkers 1..crowdSize of `crowd` on distinct lattice places drawn at random, showing
// the numbers from `firstShown` on (the others were shown while drawing).
void LatticePlaces(World& world, common::RandomSource& random, RunView& view, int crowd,
                   int firstShown) {
    // A narrower start area has fewer columns (a shifted row's last place 2 pixels inside its
    // edge) and as many more rows as keep kLatticePlaces places or more; crowd 1's extra rows
    // reach up, away from the corridor, crowd 2's down.
    const StartSpan span = StartSpanOf(world);
    const int columns =
        std::min(kLatticeColumns, static_cast<int>((span.width - 2 * 4.0) / kStartSpacing) + 1);
    const int rows = (kLatticePlaces + columns - 1) / columns;
    const int places = rows * columns;
    std::array<std::int16_t, 2 * kLatticePlaces> free{};
    std::iota(free.begin(), free.end(), std::int16_t{0});
    const double top = kCrowdOffset * (crowd - 1) + kStartTop + 2.5 -
                       (crowd == 1 ? kLatticeRowStep * (rows - kLatticeRows) : 0.0);
    for (int walker = 1; walker <= world.crowdSize; ++walker) {
        if (walker >= firstShown) view.ShowPlacement(walker);
        // A partial shuffle: places 0..walker - 2 of `free` are taken.
        const auto taken = static_cast<std::uint32_t>(walker - 1);
        const std::uint32_t pick =
            taken + random.Random(static_cast<std::uint32_t>(places) - taken);
        std::swap(free[taken], free[pick]);
        const int place = free[taken];
        const int row = place / columns;
        const int column = place % columns;
        world.walkerTable[crowd][walker] = {
            span.left + 2.0 + kStartSpacing * column + (row % 2 == 1 ? 4.0 : 0.0),
            top + kLatticeRowStep * row};
    }
}

}  // namespace

void GetInitialPositions(World& world, common::RandomSource& random, RunView& view) {
    if (world.crowdForm == CrowdForm::Inflow) {
        for (int crowd = 1; crowd <= kCrowds; ++crowd) {
            for (int walker = 1; walker <= world.crowdSize; ++walker)
                world.walkerTable[crowd][walker] = {kParkedAt, kParkedAt};
        }
        return;
    }
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        if (const int stuck = DrawPlaces(world, random, view, crowd); stuck != 0)
            LatticePlaces(world, random, view, crowd, stuck + 1);
    }
}

}  // namespace walkflow
