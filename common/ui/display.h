#pragma once

#include <iosfwd>
#include <string_view>

namespace common::ui {

/// The exit status of a program asked to open its window where no display can be reached.
inline constexpr int kNoDisplayStatus = 2;

/// Whether a window can be opened, checked before the QApplication is made (which would abort
/// the program without one): true when QT_QPA_PLATFORM names a platform (trusted as given),
/// or the X server named by DISPLAY accepts a connection, or WAYLAND_DISPLAY is set.
bool HasDisplay();

/// Writes "<program>: no display found; use --headless to run without a window" and a line
/// break to `err`.
void ReportNoDisplay(std::string_view program, std::ostream& err);

}  // namespace common::ui
