#pragma once
// The window mode of the programs' entry (program_entry.h), in the window's program only
// (`<program>-window`, built with POPULACE_WINDOW_PROGRAM): the QApplication, the display check,
// the window and its "Sweep...". The program without a window hands this mode to it
// (window_program.h).

#include <QWidget>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>

#include "core/random_source.h"
#include "tables/adapter.h"

namespace common::ui {

/// The window `Form`, made from the program's random source and the command line's choices.
template <typename Form, typename Choices>
std::unique_ptr<QWidget> OpenWindow(RandomSource& random, const Choices& choices) {
    return std::make_unique<Form>(random, choices);
}

/// The window of `program` (RunProgram's window mode): where no display can be reached, one line
/// on `err` and status 2; otherwise the window made by `makeWindow` on `random`, pinned to
/// `seed` again once it has drawn its first world and at every Start to the run's own seed
/// (RunSeeds), with `makeAdapter` for its "Sweep..."; returns the event loop's status. A failure
/// in an event handler closes the windows with one line on `err` and status 1.
int RunWindow(std::string_view program,
              const std::function<std::unique_ptr<QWidget>(RandomSource&)>& makeWindow,
              const std::function<std::unique_ptr<experiment::Adapter>()>& makeAdapter,
              RandomSource& random, std::optional<std::uint64_t> seed, int& argc, char** argv,
              std::ostream& err);

/// Hands the Qt module's code, which the window's program links, to the runs and sweeps
/// (pictures in other formats than PNG, the sweep plot), so that they need no module.
void UseLinkedQtDrawing();

}  // namespace common::ui
