#pragma once
// The main of the programs' screenshot tools (`<program>_screenshot FILE.png`), which make the
// README's pictures of the windows.

#include <QWidget>

#include <functional>
#include <memory>

namespace common::ui {

/// On Qt's offscreen platform: opens the window that `makeForm` makes (seeded, with the choices
/// for the picture), puts its Speed slider at the far end, clicks Start (answering every
/// confirmation box with Yes) and saves the window after the run to FILE.png. Returns the
/// program's status: 0, 1 when the file cannot be written, 2 for a wrong command line.
int ScreenshotMain(int argc, char** argv, const char* program,
                   const std::function<std::unique_ptr<QWidget>()>& makeForm);

}  // namespace common::ui
