#include "parameters.h"

#include <cstddef>

#include "run_state.h"
#include "run_view.h"
#include "walking_step.h"

namespace walkflow {

void ReadParameters(World& world, RunState& run, common::RandomSource& random,
                    const RunView& view) {
    random.Reseed();
    const Choices chosen = view.Chosen();
    run.stepsToRun = chosen.steps;
    world.crowdSize = chosen.crowdSize;
    world.crowdForm = chosen.inflow > 0.0 ? CrowdForm::Inflow : chosen.crowdForm;
    world.walls = chosen.walls;
    world.sides = SidesOf(chosen.corridorWidth);
    run.chosen = chosen;
    if (world.walls == WallForm::Solid) {
        run.scratch.obstacles.lowX = world.sides.left + kWallReach;
        run.scratch.obstacles.highX = world.sides.right - kWallReach;
    }
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        for (int walker = 1; walker <= world.crowdSize; ++walker) {
            // Inflow: every walker waits to enter.
            run.finished[crowd][walker] = world.crowdForm == CrowdForm::Inflow;
            run.speedFactor[crowd][walker] = kSlowestSpeed + kSpeedSpread * random.Uniform();
        }
    }
}

}  // namespace walkflow
