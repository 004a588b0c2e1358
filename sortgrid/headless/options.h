#pragma once

#include "command_line.h"
#include "headless_view.h"

namespace sortgrid {

/// Registers the choices of a run on the command line, by the values the window shows:
/// `--rounds 1|50|100|200`, `--minimum 0.25|0.5` and the switch `--lifetime`.
void AddChoices(common::CommandLine& commandLine, Choices& choices);

}  // namespace sortgrid
