/*
 * Checks HasDisplay against combinations of the Qt and session variables, and the text of
 * ReportNoDisplay. Each case clears the display variables, sets its own, points XDG_RUNTIME_DIR
 * either at the folder of a FakeCompositor or at a subfolder that does not exist, and asks once.
 * The old values are put back afterwards, since the environment belongs to the whole process and
 * later tests would see what a case left behind.
 */
#include "ui/display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace common::ui {
namespace {

/// A Unix socket that listens where a Wayland client looks for its compositor: "wayland-test"
/// in a fresh runtime folder of its own.
class FakeCompositor {
  public:
    // Makes the folder, then binds and listens at wayland-test inside it. No connection is ever
    // accepted: a Unix stream connect succeeds as soon as it is queued in the listen backlog, so a
    // probe that only connects needs no thread on this side.
    FakeCompositor() {
        std::string pattern = (std::filesystem::temp_directory_path() / "display_test.XXXXXX");
        // mkdtemp replaces the six X's in place, so it needs a writable string that ends with
        // them.
        folder_ = mkdtemp(pattern.data());
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = folder_ + "/" + kName;
        // The address was zeroed above, so the byte left over by the copy keeps the path
        // terminated.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // bind creates the socket file and listen makes it connectable. A failure is only noted
        // here, because ASSERT cannot be used in a constructor; SetUp checks the flag.
        listening_ =
            ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(socket_, 4) == 0;
    }
    ~FakeCompositor() {
        ::close(socket_);
        // Takes the socket file along, which close leaves on the disk.
        std::filesystem::remove_all(folder_);
    }
    // The destructor closes a descriptor and deletes a folder, so a copy would release both twice.
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    static constexpr const char* kName = "wayland-test";
    const std::string& Folder() const { return folder_; }
    bool Listening() const { return listening_; }

  private:
    std::string folder_;
    int socket_ = -1;
    bool listening_ = false;
};

struct DisplayCase {
    const char* name;
    const char* platform;        // QT_QPA_PLATFORM; nullptr: unset
    const char* display;         // DISPLAY; nullptr: unset
    const char* waylandDisplay;  // WAYLAND_DISPLAY; nullptr: unset
    bool compositorListens;      // a compositor answers at XDG_RUNTIME_DIR/wayland-test
    bool expected;
};

// No X server answers at :64999 and no compositor at "wayland-0" in the test's runtime folder.
const DisplayCase kDisplayCases[] = {
    {"NothingSet", nullptr, nullptr, nullptr, false, false},
    {"XServerSilent", nullptr, ":64999", nullptr, false, false},
    {"OffscreenNeedsNoServer", "offscreen", nullptr, nullptr, false, true},
    {"MinimalNeedsNoServer", "minimal", nullptr, nullptr, false, true},
    {"XcbWithoutDisplay", "xcb", nullptr, nullptr, false, false},
    {"XcbWithSilentServer", "xcb", ":64999", nullptr, false, false},
    {"XcbNamedInCapitalsWithOptions", "XCB:nograb", ":64999", nullptr, false, false},
    {"WaylandWithoutCompositor", "wayland", nullptr, "wayland-0", false, false},
    {"WaylandEglWithoutCompositor", "wayland-egl", nullptr, nullptr, false, false},
    {"WaylandWithCompositor", "wayland", nullptr, FakeCompositor::kName, true, true},
    {"ListOfUnreachablePlatforms", "wayland;xcb", ":64999", "wayland-0", false, false},
    {"ListFallingBackToOffscreen", "xcb;offscreen", ":64999", nullptr, false, true},
    {"DefaultWaylandWithoutCompositor", nullptr, nullptr, "wayland-0", false, false},
    {"DefaultWaylandWithCompositor", nullptr, nullptr, FakeCompositor::kName, true, true},
};

/// Sets the display variables of one case and puts the old values back afterwards.
class HasDisplayTest : public testing::TestWithParam<DisplayCase> {
  protected:
    // Also holds WAYLAND_SOCKET and XDG_SESSION_TYPE, which no case sets, so that the session
    // running the tests cannot sway the answer. TearDown matches these names with saved_ by index.
    static constexpr const char* kNames[] = {"QT_QPA_PLATFORM", "DISPLAY",
                                             "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                             "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE"};

    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // Copied before unsetenv, as the pointer from getenv may not outlive a change of the
            // environment. nullopt keeps an unset variable apart from one set to an empty string.
            saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        // Comes after the loop, so that TearDown, which runs even when this fails, has the full
        // list to restore.
        ASSERT_TRUE(compositor_.Listening());
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) {
                setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }

    FakeCompositor compositor_;
    // One entry per name in kNames, in the same order.
    std::vector<std::optional<std::string>> saved_;
};

TEST_P(HasDisplayTest, TellsWhetherQtCanOpenAWindow) {
    const DisplayCase& c = GetParam();
    // A null pointer leaves the variable unset, as SetUp made it.
    if (c.platform != nullptr) setenv("QT_QPA_PLATFORM", c.platform, 1);
    if (c.display != nullptr) setenv("DISPLAY", c.display, 1);
    if (c.waylandDisplay != nullptr) setenv("WAYLAND_DISPLAY", c.waylandDisplay, 1);
    if (c.compositorListens) {
        setenv("XDG_RUNTIME_DIR", compositor_.Folder().c_str(), 1);
    } else {
        // A runtime folder where nothing listens.
        setenv("XDG_RUNTIME_DIR", (compositor_.Folder() + "/none").c_str(), 1);
    }
    EXPECT_EQ(HasDisplay(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Display, HasDisplayTest, testing::ValuesIn(kDisplayCases),
                         [](const testing::TestParamInfo<DisplayCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(ReportNoDisplay, SaysSoInOneLineAndPointsToHeadless) {
    std::ostringstream err;
    ReportNoDisplay("normgrid", err);
    EXPECT_EQ(err.str(), "normgrid: no display found; use --headless to run without a window\n");
}

}  // namespace
}  // namespace common::ui
