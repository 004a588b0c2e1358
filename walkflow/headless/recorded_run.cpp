#include "recorded_run.h"

#include <ostream>

#include "core/random_source.h"
#include "measures.h"
#include "run.h"

namespace walkflow {

void AppendRunMeasures(const Choices& choices, std::uint64_t seed, common::TableRows& rows) {
    World world;
    common::RandomSource random;
    random.Pin(seed);
    std::ostream noLog(nullptr);
    StatsTable stats(rows);
    HeadlessView view(choices, noLog);
    view.OnStepDone(
        [&stats](const RunState& run, const World& done) { stats.StepDone(run, done); });
    RunSimulation(world, random, view);
}

}  // namespace walkflow
