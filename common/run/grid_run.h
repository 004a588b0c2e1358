#pragma once
// What normgrid's and sortgrid's runs without a window share above their views: the run as
// --headless asks for it (its files opened before the run, or the plain run when it writes
// none), the run with its outputs (the measures table, the picture, the movie and the grid's
// snapshots) and a sweep's run. Each program names what is its own in a `Program`, a struct of
// types and static functions:
//
//   struct GridProgram {
//       static constexpr std::string_view kName;        // the program, in every message
//       static constexpr std::string_view kGridValues;  // --grid's columns, comma-separated
//       static constexpr const auto& kMeasures;         // the measure table (its Header())
//       using Choices; using World; using RunState;
//       using View;         // the plain HeadlessView (a RoundsHeadlessView)
//       using DrawingView;  // the View that also draws on a Picture (a MapDrawingView)
//       using Picture;      // the map's picture, made of the world and the choices
//       // The --stats table written to `table` (told RoundDone(run, world) of every round).
//       static StatsTable Stats(std::ostream& table, const Choices& choices);
//       // Whether `run` has just done its last round, whose grid is always kept.
//       static bool LastRound(const RunState& run, const Choices& choices);
//       // Fills values[0..) with what --grid writes of the cell at (row, column) of `world`.
//       static void GridCell(const World& world, int row, int column, std::int64_t* values);
//       // The whole run on `view` (the model's RunSimulation).
//       static void Run(World& world, RandomSource& random, View& view);
//   };

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/command_line.h"
#include "core/csv_line.h"
#include "core/random_source.h"
#include "core/table_rows.h"
#include "io/output_file.h"
#include "io/record.h"
#include "movie/run_movie.h"
#include "run/grid_export.h"
#include "run/recorded_rounds.h"
#include "run/run_outputs.h"

namespace common {

/// One whole run without a window on `random`, its log to `log`, that also writes the outputs
/// of `files`, `movie` and `grid` (each opened by the caller; `movie` and `grid` may be null):
/// the measures table as the rounds end, the map after the run, a frame of the movie and the
/// grid's snapshot as the rounds end (the grid's at the rounds it keeps and the last). Returns
/// RunRecordingRounds's status; the grid is finished by the caller.
template <typename Program>
int RunGridWithOutputs(const typename Program::Choices& choices, RandomSource& random,
                       RunOutputFiles& files, RunMovie* movie, std::ostream& log, std::ostream& err,
                       GridOutput* grid) {
    using World = typename Program::World;
    using View = typename Program::View;
    const auto world = std::make_unique<World>();
    return RunRecordingRounds<View, typename Program::DrawingView, typename Program::Picture>(
        choices, *world, files, movie, log, err,
        [&choices](std::ostream& table) { return Program::Stats(table, choices); },
        [&](View& view) {
            if (grid != nullptr) {
                // The world as the measures see it, as the round has left it.
                view.OnRoundDone(
                    [grid, &choices](const typename Program::RunState& run, const World& at) {
                        if (!Program::LastRound(run, choices) && !grid->Keeps(run.roundCounter))
                            return;
                        grid->Writer().Snapshot(run.roundCounter,
                                                [&at](int row, int column, std::int64_t* values) {
                                                    Program::GridCell(at, row, column, values);
                                                });
                    });
            }
            Program::Run(*world, random, view);
        });
}

/// A grid program's RunHeadless: one whole run without a window on `random` (pinned by the
/// caller, or seeded from the clock), each log line written to `log`, and the files that
/// `options` (its HeadlessOptions: choices, outputs, movie, grid) name, all opened before the
/// run. Returns the exit status: 0; 2 when a file cannot be opened; kOutputWriteError when
/// writing one failed; `err` takes the one line of a failure.
template <typename Program, typename Options>
int RunGridHeadless(const Options& options, RandomSource& random, std::ostream& log,
                    std::ostream& err) {
    RunOutputFiles files(Program::kName, options.outputs);
    std::optional<RunMovie> movie;
    if (!options.movie.path.empty()) {
        movie.emplace(Program::kName, options.movie, "round", options.movie.captionParameters);
    }
    std::optional<GridOutput> grid;
    if (!options.grid.path.empty()) {
        grid.emplace(Program::kName, options.grid, options.outputs.overwrite, options.choices.size,
                     SplitCsvLine(Program::kGridValues));
    }
    if (files.Any() || movie || grid) {
        if (!files.Open(err) || (movie && !movie->Open(err)) || (grid && !grid->Open(err)))
            return CommandLine::kUsageError;
        int status =
            RunGridWithOutputs<Program>(options.choices, random, files, movie ? &*movie : nullptr,
                                        log, err, grid ? &*grid : nullptr);
        if (grid && !grid->Finish(err)) status = kOutputWriteError;
        return status;
    }
    const auto world = std::make_unique<typename Program::World>();
    typename Program::View view(options.choices, log);
    Program::Run(*world, random, view);
    return 0;
}

/// A grid program's AppendRunMeasures, for a sweep of many runs: one whole run with `choices`
/// on a random source pinned to `seed`, without a log; adds the rows of its measures table
/// (round 0 first) to `rows` as values.
template <typename Program>
void AppendGridRunMeasures(const typename Program::Choices& choices, std::uint64_t seed,
                           TableRows& rows) {
    using View = typename Program::View;
    const auto world = std::make_unique<typename Program::World>();
    AppendRoundMeasures<View>(
        choices, seed, rows,
        [&choices](TableRows& table) { return Program::Stats(table, choices); },
        [&](RandomSource& random, View& view) { Program::Run(*world, random, view); });
}

}  // namespace common
