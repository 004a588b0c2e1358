#include "recorded_run.h"

#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "measures.h"
#include "run.h"

namespace sortgrid {

int RunWithOutputs(const Choices& choices, common::RandomSource& random,
                   common::RunOutputFiles& files, std::ostream& log, std::ostream& err) {
    const auto world = std::make_unique<World>();
    std::optional<StatsTable> stats;
    if (std::ostream* table = files.Stats()) stats.emplace(*table, choices.minimum);
    const auto runOn = [&](HeadlessView& view) {
        if (stats) {
            view.OnRoundDone(
                [&stats](const RunState& run, const World& done) { stats->RoundDone(run, done); });
        }
        RunSimulation(*world, random, view);
    };
    std::optional<MapPicture> picture;
    if (files.WantsPicture()) {
        DrawingView view(choices, log, picture.emplace(*world));
        runOn(view);
    } else {
        HeadlessView view(choices, log);
        runOn(view);
    }
    log.flush();
    return files.Finish(picture ? &picture->Canvas() : nullptr, err);
}

void AppendRunMeasures(const Choices& choices, std::uint64_t seed, std::string& rows) {
    const auto world = std::make_unique<World>();
    common::RandomSource random;
    random.Pin(seed);
    std::ostream noLog(nullptr);
    std::ostringstream table;
    StatsTable stats(table, choices.minimum);
    HeadlessView view(choices, noLog);
    view.OnRoundDone(
        [&stats](const RunState& run, const World& done) { stats.RoundDone(run, done); });
    RunSimulation(*world, random, view);
    rows.append(table.str(), kMeasuresHeader.size() + 1);
}

}  // namespace sortgrid
