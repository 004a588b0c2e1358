#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "choices.h"
#include "cli/command_line.h"
#include "core/random_source.h"
#include "corridor_view.h"
#include "run/run_outputs.h"

namespace walkflow {

/// What the command line sets for a run: the choices (which also become the window's initial
/// choices) and, without a window, where to write the trajectory, the measures and the picture.
struct HeadlessOptions : common::RunOptions<Choices> {
    /// Where to write the trajectory CSV; empty for none.
    std::string trajectoryPath;
};

/// Registers the run's files besides its log: --trajectory, --stats and --picture. (Its
/// parameters come from the parameter table, kParameters.)
void AddOutputOptions(common::CommandLine& commandLine, HeadlessOptions& options);

/// After parsing: the status to exit with when the options do not fit together (one line on
/// `err`), or nothing. --trajectory, --stats and --picture need --headless and a file each.
std::optional<int> CheckOptions(const HeadlessOptions& options, bool headless, std::ostream& err);

/// One whole run without a window on `random` (pinned by the caller, or seeded from the
/// clock): the run log to `log`, and the files the options name: the trajectory and the
/// measures table (--stats), written as the steps end, the corridor view after the run as
/// PNG (--picture), and the movie of the run (--movie), a frame as each step ends. Returns the exit
/// status: 0, 2 when a file cannot be opened (checked before the run), common::kOutputWriteError
/// when writing one failed; each failure is one line on `err`.
int RunHeadless(const HeadlessOptions& options, common::RandomSource& random, std::ostream& log,
                std::ostream& err);

}  // namespace walkflow
