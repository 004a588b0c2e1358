#pragma once
// The window of a program built without one: the program `<program>` links no Qt, and its
// window is the program `<program>-window` beside it, started in its place.

#include <iosfwd>
#include <string_view>

namespace common::ui {

/// Replaces the running program by its window's program, `<program>-window`, with the same
/// arguments (`argv`, as the program was given them): looked for beside the running program,
/// then in the installed library folder relative to it (core/program_module.h; no environment
/// variable changes where). Returns only when that cannot be done, after one line on `err`
/// ("normgrid: this build has no window: ...; use --headless"), with status 2.
int StartWindowProgram(std::string_view program, char** argv, std::ostream& err);

}  // namespace common::ui
