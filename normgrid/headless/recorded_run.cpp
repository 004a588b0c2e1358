#include "recorded_run.h"

#include <memory>
#include <ostream>

#include "measures.h"
#include "run/recorded_rounds.h"
#include "run.h"

namespace normgrid {

int RunWithOutputs(const Choices& choices, common::RandomSource& random,
                   common::RunOutputFiles& files, common::RunMovie* movie, std::ostream& log,
                   std::ostream& err, common::GridOutput* grid) {
    const auto world = std::make_unique<World>();
    return common::RunRecordingRounds<HeadlessView, DrawingView, MapPicture>(
        choices, *world, files, movie, log, err,
        [](std::ostream& table) { return StatsTable(table); },
        [&](HeadlessView& view) {
            if (grid != nullptr) {
                // The world as the measures see it: after the round's turns, before any
                // background mutation; the last round always.
                view.OnRoundDone([grid, &choices](const RunState& run, const World& at) {
                    if (run.roundCounter != choices.rounds && !grid->Keeps(run.roundCounter))
                        return;
                    grid->Writer().Snapshot(run.roundCounter,
                                            [&at](int row, int column, std::int64_t* values) {
                                                values[0] = StrategyCode(at, row, column);
                                                values[1] = at.scores.at(row, column);
                                            });
                });
            }
            RunSimulation(*world, random, view);
        });
}

void AppendRunMeasures(const Choices& choices, std::uint64_t seed, common::TableRows& rows) {
    const auto world = std::make_unique<World>();
    common::AppendRoundMeasures<HeadlessView>(
        choices, seed, rows, [](common::TableRows& table) { return StatsTable(table); },
        [&](common::RandomSource& random, HeadlessView& view) {
            RunSimulation(*world, random, view);
        });
}

}  // namespace normgrid
