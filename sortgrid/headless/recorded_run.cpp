#include "recorded_run.h"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "measures.h"
#include "run/recorded_rounds.h"
#include "run.h"

namespace sortgrid {

int RunWithOutputs(const Choices& choices, common::RandomSource& random,
                   common::RunOutputFiles& files, common::RunMovie* movie, std::ostream& log,
                   std::ostream& err, common::GridOutput* grid) {
    const auto world = std::make_unique<World>();
    return common::RunRecordingRounds<HeadlessView, DrawingView, MapPicture>(
        choices, *world, files, movie, log, err,
        [&choices](std::ostream& table) {
            return StatsTable(table, choices.minimum, choices.blockSize);
        },
        [&](HeadlessView& view) {
            if (grid != nullptr) {
                // The world as the measures see it, after the round's visits; the run's last
                // round (its stop rules have spoken by now) always.
                view.OnRoundDone([grid](const RunState& run, const World& at) {
                    if (!run.stopFlag && !grid->Keeps(run.roundCounter)) return;
                    grid->Writer().Snapshot(run.roundCounter,
                                            [&at](int row, int column, std::int64_t* values) {
                                                const int n = at.Grid().at(row, column);
                                                const Resident* resident =
                                                    n == 0 ? nullptr : &at.Residents()[n];
                                                values[0] = n == 0 ? 0 : resident->group;
                                                values[1] = n == 0 ? 0 : resident->lifetime;
                                            });
                });
            }
            RunSimulation(*world, random, view);
        });
}

void AppendRunMeasures(const Choices& choices, std::uint64_t seed, common::TableRows& rows) {
    // A sweep gives every parameter a value; the classic form takes only the defaults of those
    // it sets, so that no value of the file is silently replaced.
    if (const std::string why = ChoicesConflict(choices); !why.empty())
        throw std::invalid_argument(why);
    const auto world = std::make_unique<World>();
    common::AppendRoundMeasures<HeadlessView>(
        choices, seed, rows,
        [&choices](common::TableRows& table) {
            return StatsTable(table, choices.minimum, choices.blockSize);
        },
        [&](common::RandomSource& random, HeadlessView& view) {
            RunSimulation(*world, random, view);
        });
}

}  // namespace sortgrid
