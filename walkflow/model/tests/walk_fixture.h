#pragma once

#include <cstdint>

#include "core/random_source.h"
#include "fake_view.h"
#include "run_state.h"
#include "world.h"

namespace walkflow::testing {

/// A small world for one walker's turn: a few walkers per crowd, all with speed factor 1,
/// none finished, each parked far from the corridor until a test places it.
class WalkFixture {
  public:
    static constexpr int kWalkers = 4;

    WalkFixture() {
        world.crowdSize = kWalkers;
        for (int crowd = 1; crowd <= kCrowds; ++crowd) {
            for (int walker = 1; walker <= kWalkers; ++walker) {
                world.walkerTable[crowd][walker] = {2000.0 + 100.0 * walker, 3000.0 * crowd};
                run.speedFactor[crowd][walker] = 1.0;
                run.finished[crowd][walker] = false;
            }
        }
    }

    void Place(int crowd, int walker, double x, double y) {
        world.walkerTable[crowd][walker] = {x, y};
    }
    const Position& At(int crowd, int walker) const { return world.walkerTable[crowd][walker]; }

    World world;
    RunState run;
    FakeView view{world};
};

/// A seed whose source's first Uniform() is below 0.5 (or not), to steer a coin flip.
inline std::uint64_t SeedWithFirstDraw(bool below) {
    for (std::uint64_t seed = 1;; ++seed) {
        common::RandomSource probe(seed);
        if ((probe.Uniform() < 0.5) == below) return seed;
    }
}

}  // namespace walkflow::testing
