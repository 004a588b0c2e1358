#include "placement.h"

#include "run_view.h"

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

}  // namespace

void GetInitialPositions(World& world, common::RandomSource& random, RunView& view) {
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        const double offset = kCrowdOffset * (crowd - 1);
        for (int walker = 1; walker <= world.crowdSize; ++walker) {
            view.ShowPlacement(walker);
            Position& position = world.walkerTable[crowd][walker];
            do {
                const double r1 = random.Uniform();
                const double r2 = random.Uniform();
                // Summed in this order, so that crowd 2's Y rounds as 145 r2 + 550 - 100.
                position = {kStartLeft + kStartWidth * r1, kStartDepth * r2 + offset + kStartTop};
            } while (TooClose(world, crowd, walker - 1, position));
        }
    }
}

}  // namespace walkflow
