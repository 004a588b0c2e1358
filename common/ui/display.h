#pragma once

#include <iosfwd>
#include <string_view>

namespace common::ui {

/// The exit status of a program asked to open its window where no display can be reached.
inline constexpr int kNoDisplayStatus = 2;

/// Whether a window can be opened, checked before the QApplication is made (which would abort
/// the program without one). Qt tries the platforms that QT_QPA_PLATFORM lists (separated by
/// ';', each perhaps with ':'-options) in turn, or by default Wayland (when WAYLAND_DISPLAY or
/// a Wayland session says so) and then X11. True when one of them can be used: "xcb" when the
/// X server named by DISPLAY accepts a connection, a "wayland..." platform when the compositor's
/// socket (WAYLAND_SOCKET, or WAYLAND_DISPLAY under XDG_RUNTIME_DIR) accepts one; any other
/// platform (offscreen, minimal, vnc, ...) needs no display server and is trusted as given.
bool HasDisplay();

/// Writes "<program>: no display found; use --headless to run without a window" and a line
/// break to `err`.
void ReportNoDisplay(std::string_view program, std::ostream& err);

}  // namespace common::ui
