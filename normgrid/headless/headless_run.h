#pragma once

#include <iosfwd>

#include "choices.h"
#include "command_line.h"
#include "random_source.h"

namespace normgrid {

/// What the command line sets for a run: the choices (which also become the window's initial
/// choices).
struct HeadlessOptions {
    Choices choices;
};

/// Registers the window's choices as options on the command line, by the texts of choices.h:
/// --rounds, --pmutation, --dimsize, --initial-dist, --mutation, --punishment.
void AddOptions(common::CommandLine& commandLine, HeadlessOptions& options);

/// One whole run without a window on `random` (pinned by the caller, or seeded from the
/// clock), each log line written to `log`. Returns the exit status (0); `err` takes the one
/// line of a failure.
int RunHeadless(const HeadlessOptions& options, common::RandomSource& random, std::ostream& log,
                std::ostream& err);

}  // namespace normgrid
