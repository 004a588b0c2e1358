#include "ui/display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

namespace common::ui {
namespace {

/// Sets the display variables for one test and puts the old values back afterwards.
class DisplayEnvironment : public testing::Test {
  protected:
    static constexpr const char* kNames[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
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

    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DisplayEnvironment, NoneWithoutAnyDisplayVariable) {
    EXPECT_FALSE(HasDisplay());
}

TEST_F(DisplayEnvironment, NoneWhenTheXServerDoesNotAnswer) {
    setenv("DISPLAY", ":64999", 1);
    EXPECT_FALSE(HasDisplay());
}

TEST_F(DisplayEnvironment, APlatformOverrideIsTrusted) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_TRUE(HasDisplay());
}

TEST_F(DisplayEnvironment, AWaylandDisplayCounts) {
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_TRUE(HasDisplay());
}

TEST(ReportNoDisplay, SaysSoInOneLineAndPointsToHeadless) {
    std::ostringstream err;
    ReportNoDisplay("normgrid", err);
    EXPECT_EQ(err.str(), "normgrid: no display found; use --headless to run without a window\n");
}

}  // namespace
}  // namespace common::ui
