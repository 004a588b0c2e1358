#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "command_line.h"
#include "headless_view.h"

namespace walkflow {

/// What the command line chooses for a run without a window.
struct HeadlessOptions {
    HeadlessChoices choices;
    bool noPause = false;
    /// Where to write the trajectory CSV; empty for none.
    std::string trajectoryPath;

    /// The choices with "pause" unticked when --no-pause was given.
    HeadlessChoices Choices() const;
};

/// Registers --steps, --crowd-size, --crowd-form, --no-pause and --trajectory.
void RegisterOptions(common::CommandLine& commandLine, HeadlessOptions& options);

/// After parsing: the status to exit with when the options do not fit together (one line on
/// `err`), or nothing. --trajectory needs --headless.
std::optional<int> CheckOptions(const HeadlessOptions& options, bool headless, std::ostream& err);

}  // namespace walkflow
