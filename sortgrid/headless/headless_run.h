#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "choices.h"
#include "cli/command_line.h"
#include "core/random_source.h"
#include "run/grid_export.h"
#include "run/run_outputs.h"

namespace sortgrid {

/// The choices, --stats, --picture, --movie and --grid.
struct HeadlessOptions {
    Choices choices;
    common::RunOutputPaths outputs;
    common::MovieOptions movie;
    common::GridOptions grid;
    /// The options given, in the order given (CheckOptions reads which were).
    std::vector<common::cli::GivenOption> given;
};

/// What --grid writes of each cell, in its columns' order: the group of the resident living
/// there (0: a vacant cell; the .npy file holds it) and the visits left of its lifetime (0 in a
/// vacant cell; with --resident-lifetime off it stays what the set-up drew).
inline constexpr std::string_view kGridValues = "group,lifetime";

/// A movie's frames a second unless --fps says otherwise.
inline constexpr double kMovieFps = 10;

/// Registers the run's files besides its log: --stats and --picture. (Its parameters come from
/// the parameter table, kParameters.)
void AddOutputOptions(common::CommandLine& commandLine, HeadlessOptions& options);

/// Why `choices` do not fit together with the options `given`: ChoicesConflict, or with the
/// classic form an option it sets given too, even at the form's own value. Nothing when they
/// fit.
std::string ChoicesConflictOnCommandLine(const Choices& choices,
                                         const std::vector<common::cli::GivenOption>& given);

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

}  // namespace sortgrid
