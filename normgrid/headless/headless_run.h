#pragma once

#include <iosfwd>
#include <optional>

#include "choices.h"
#include "cli/command_line.h"
#include "core/random_source.h"
#include "run/grid_export.h"
#include "run/run_outputs.h"

namespace normgrid {

/// The choices, --stats, --picture, --movie and --grid.
struct HeadlessOptions {
    Choices choices;
    common::RunOutputPaths outputs;
    common::MovieOptions movie;
    common::GridOptions grid;
};

/// What --grid writes of each cell, in its columns' order: the strategy's code over positions
/// 1..DimSize (position 1 the highest bit; the .npy file holds it) and the round's Score.
inline constexpr std::string_view kGridValues = "strategy,score";

/// A movie's frames a second unless --fps says otherwise.
inline constexpr double kMovieFps = 10;

/// Registers the run's files besides its log: --stats and --picture. (Its parameters come from
/// the parameter table, kParameters.)
void AddOutputOptions(common::CommandLine& commandLine, HeadlessOptions& options);

/// After parsing: the status to exit with when the options do not fit together (one line on
/// `err`), or nothing. --stats and --picture need --headless and a file each.
std::optional<int> CheckOptions(const HeadlessOptions& options, bool headless, std::ostream& err);

/// One whole run without a window on `random` (pinned by the caller, or seeded from the
/// clock), each log line written to `log`, and the files the options name: the measures table
/// (--stats) written as the rounds end, the map after the run as PNG (--picture). The files are
/// opened before the run. Returns the exit status: 0; 2 when a file cannot be opened;
/// common::kOutputWriteError when writing one failed; `err` takes the one line of a failure.
int RunHeadless(const HeadlessOptions& options, common::RandomSource& random, std::ostream& log,
                std::ostream& err);

}  // namespace normgrid
