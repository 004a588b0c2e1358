#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "choices.h"
#include "command_line.h"
#include "random_source.h"

namespace walkflow {

/// Status of a run whose trajectory could not be written to the end.
inline constexpr int kTrajectoryWriteError = 1;

/// What the command line sets for a run: the choices (which also become the window's initial
/// choices) and, without a window, where to write the trajectory.
struct HeadlessOptions {
    Choices choices;
    /// Where to write the trajectory CSV; empty for none.
    std::string trajectoryPath;
};

/// Registers the window's choices as options on the command line, by the texts of choices.h
/// (--steps, --crowd-size, --crowd-form, --no-pause), and --trajectory.
void AddOptions(common::CommandLine& commandLine, HeadlessOptions& options);

/// After parsing: the status to exit with when the options do not fit together (one line on
/// `err`), or nothing. --trajectory needs --headless.
std::optional<int> CheckOptions(const HeadlessOptions& options, bool headless, std::ostream& err);

/// One whole run without a window on `random` (pinned by the caller, or seeded from the
/// clock): the run log to `log`, the trajectory to the file the options name. Returns the exit
/// status: 0, 2 when the trajectory file cannot be opened (checked before the run),
/// kTrajectoryWriteError when writing it failed; each failure is one line on `err`.
int RunHeadless(const HeadlessOptions& options, common::RandomSource& random, std::ostream& log,
                std::ostream& err);

}  // namespace walkflow
