#include "parameters.h"

#include <cstddef>

#include "run_state.h"
#include "run_view.h"

namespace walkflow {
namespace {

// The value of item `item` of `choices`, or `current` when no such item exists.
template <typename T, std::size_t N>
T Chosen(const std::array<T, N>& choices, int item, T current) {
    if (item < 0 || item >= static_cast<int>(N)) return current;
    return choices[static_cast<std::size_t>(item)];
}

}  // namespace

void ReadParameters(World& world, RunState& run, common::RandomSource& random,
                    const RunView& view) {
    random.Reseed();
    run.stepsToRun =
        Chosen(kStepsChoices, view.SelectedItem(RunView::Choice::Steps), run.stepsToRun);
    world.crowdSize =
        Chosen(kCrowdSizeChoices, view.SelectedItem(RunView::Choice::CrowdSize), world.crowdSize);
    world.crowdForm =
        Chosen(kCrowdFormChoices, view.SelectedItem(RunView::Choice::CrowdForm), world.crowdForm);
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        for (int walker = 1; walker <= world.crowdSize; ++walker) {
            run.finished[crowd][walker] = false;
            run.speedFactor[crowd][walker] = kSlowestSpeed + kSpeedSpread * random.Uniform();
        }
    }
}

}  // namespace walkflow
