#include "recorded_run.h"

#include <ostream>
#include <sstream>

#include "measures.h"
#include "core/random_source.h"
#include "run.h"

namespace walkflow {

void AppendRunMeasures(const Choices& choices, std::uint64_t seed, std::string& rows) {
    World world;
    common::RandomSource random;
    random.Pin(seed);
    std::ostream noLog(nullptr);
    std::ostringstream table;
    StatsTable stats(table);
    HeadlessView view(choices, noLog);
    view.OnStepDone(
        [&stats](const RunState& run, const World& done) { stats.StepDone(run, done); });
    RunSimulation(world, random, view);
    rows.append(table.str(), kMeasures.Header().size() + 1);
}

}  // namespace walkflow
