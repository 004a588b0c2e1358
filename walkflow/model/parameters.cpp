/*
 * Prepares a run from the view's choices, storing the crowd size first because it bounds the
 * per-walker loop; entries above that size keep their old values.
 */
#include "parameters.h"

#include <cstddef>

#include "run_state.h"
#include "run_view.h"

namespace walkflow {

void ReadParameters(World& world, RunState& run, common::RandomSource& random,
                    const RunView& view) {
    random.Reseed();
    const Choices chosen = view.Chosen();
    run.stepsToRun = chosen.steps;
    world.crowdSize = chosen.crowdSize;
    world.crowdForm = chosen.crowdForm;
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        for (int walker = 1; walker <= world.crowdSize; ++walker) {
            run.finished[crowd][walker] = false;
            // Factors run from 0.6 to about 1.4; a draw of 0.5 gives 1.0.
            run.speedFactor[crowd][walker] = kSlowestSpeed + kSpeedSpread * random.Uniform();
        }
    }
}

}  // namespace walkflow
