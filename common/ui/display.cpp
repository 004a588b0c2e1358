#include "ui/display.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <ostream>

namespace common::ui {

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool XServerAnswers() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

}  // namespace

bool HasDisplay() {
    if (IsSet("QT_QPA_PLATFORM")) return true;
    if (IsSet("DISPLAY") && XServerAnswers()) return true;
    return IsSet("WAYLAND_DISPLAY");
}

void ReportNoDisplay(std::string_view program, std::ostream& err) {
    err << program << ": no display found; use --headless to run without a window\n";
}

}  // namespace common::ui
