#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include "command_line.h"
#include "headless_view.h"

namespace normgrid {

/// Registers the window's choices as options on the command line, by the values the window
/// shows: --rounds, --pmutation, --dimsize, --initial-dist, --mutation, --punishment.
void AddChoiceOptions(common::CommandLine& commandLine, Choices& choices);

/// One whole run without a window, each log line written to `log`. With a seed the random
/// source is pinned to it, so the same seed and choices give the same log; without one every
/// reseed reads the clock. Returns the program's exit status (0).
int RunHeadless(const Choices& choices, std::optional<std::uint64_t> seed, std::ostream& log);

}  // namespace normgrid
