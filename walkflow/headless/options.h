#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "command_line.h"
#include "headless_view.h"
#include "output_file.h"

namespace walkflow {

/// What the command line chooses for a run without a window.
struct HeadlessOptions {
    HeadlessChoices choices;
    bool noPause = false;
    /// Where to write the trajectory CSV; empty for none.
    std::string trajectoryPath;
    /// Where to write the measures table and the picture; empty for none.
    common::RunOutputPaths outputs;

    /// The choices with "pause" unticked when --no-pause was given.
    HeadlessChoices Choices() const;
};

/// Registers --steps, --crowd-size, --crowd-form, --no-pause, --trajectory, --stats and
/// --picture.
void RegisterOptions(common::CommandLine& commandLine, HeadlessOptions& options);

/// After parsing: the status to exit with when the options do not fit together (one line on
/// `err`), or nothing. --trajectory, --stats and --picture need --headless, and each its own
/// file.
std::optional<int> CheckOptions(const HeadlessOptions& options, bool headless, std::ostream& err);

}  // namespace walkflow
