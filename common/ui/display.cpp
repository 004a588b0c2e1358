/*
 * Finds out whether a window can open by really connecting to a display server, without needing
 * any Qt object. PlatformsToTry turns the environment into an ordered list of platform names,
 * CanUse picks the probe that suits a name, and HasDisplay stops at the first name that passes.
 * The probes close the connections they open, and nothing is cached, so each call reads the
 * environment afresh.
 */
#include "ui/display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace common::ui {

namespace {

// An empty variable counts as unset, so callers need to test only for null.
const char* Value(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

bool XServerAnswers() {
    if (Value("DISPLAY") == nullptr) return false;
    // xcb_connect returns an object even when it fails, so the error is asked for separately and
    // the disconnect is due in both cases.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

/// Whether a Wayland compositor accepts a connection where its clients look for it.
bool WaylandCompositorAnswers() {
    if (Value("WAYLAND_SOCKET") != nullptr) return true;  // a connection handed down, open
    const std::string name =
        Value("WAYLAND_DISPLAY") != nullptr ? Value("WAYLAND_DISPLAY") : "wayland-0";
    std::string path = name;
    // A name with a leading slash is already a full path; any other is joined to the runtime
    // directory, so wayland-1 under /run/user/1000 becomes /run/user/1000/wayland-1.
    if (name.front() != '/') {
        const char* runtimeDirectory = Value("XDG_RUNTIME_DIR");
        if (runtimeDirectory == nullptr) return false;
        path = std::string(runtimeDirectory) + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero, which the copy below includes.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    const bool answers =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

/// The platforms Qt will try, in order, without their options.
std::vector<std::string> PlatformsToTry() {
    std::vector<std::string> platforms;
    if (const char* chosen = Value("QT_QPA_PLATFORM")) {
        std::string list = chosen;
        std::size_t start = 0;
        // Because of <=, an empty last entry is kept: "xcb;" gives "xcb" and then "", which CanUse
        // turns down.
        while (start <= list.size()) {
            const std::size_t end = std::min(list.find(';', start), list.size());
            std::string name = list.substr(start, end - start);
            name = name.substr(0, name.find(':'));
            // Qt matches platform names without regard to case.
            std::ranges::transform(name, name.begin(), [](unsigned char c) {
                return static_cast<char>(std::tolower(c));
            });
            platforms.push_back(name);
            start = end + 1;
        }
        return platforms;
    }
    const char* session = Value("XDG_SESSION_TYPE");
    if (Value("WAYLAND_DISPLAY") != nullptr ||
        (session != nullptr && std::string(session) == "wayland"))
        platforms.emplace_back("wayland");
    platforms.emplace_back("xcb");
    return platforms;
}

bool CanUse(const std::string& platform) {
    if (platform.empty()) return false;
    if (platform == "xcb") return XServerAnswers();
    if (platform.starts_with("wayland")) return WaylandCompositorAnswers();
    return true;
}

}  // namespace

bool HasDisplay() {
    for (const std::string& platform : PlatformsToTry()) {
        if (CanUse(platform)) return true;
    }
    return false;
}

void ReportNoDisplay(std::string_view program, std::ostream& err) {
    err << program << ": no display found; use --headless to run without a window\n";
}

}  // namespace common::ui
