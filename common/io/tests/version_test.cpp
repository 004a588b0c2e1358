#include "io/version.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs the build's version step on `sourceDir` and returns the source it writes.
std::string WrittenVersion(const fs::path& sourceDir, const fs::path& output) {
    const std::string command =
        std::string(POPULACE_CMAKE) + " -DSOURCE_DIR=" + sourceDir.string() +
        " -DFALLBACK=9.8 -DOUTPUT=" + output.string() + " -P " + POPULACE_WRITE_VERSION;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return Slurp(output);
}

class VersionStep : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("version_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "plain");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST(Version, LineIsProgramSpaceVersion) {
    EXPECT_FALSE(common::Version().empty());
    EXPECT_EQ(common::Version().find_first_of(" \n\t"), std::string_view::npos);
    EXPECT_EQ(common::VersionLine("sortgrid"), "sortgrid " + std::string(common::Version()));
}

TEST_F(VersionStep, OutsideACheckoutTheProjectVersionIsUsed) {
    const std::string text = WrittenVersion(dir_ / "plain", dir_ / "out.cpp");
    EXPECT_NE(text.find("\"9.8\""), std::string::npos) << text;
}

TEST_F(VersionStep, InACheckoutGitDescribeIsUsed) {
    if (!fs::exists(fs::path(POPULACE_SOURCE_DIR) / ".git")) GTEST_SKIP() << "not a checkout";
    const std::string text = WrittenVersion(POPULACE_SOURCE_DIR, dir_ / "out.cpp");
    EXPECT_EQ(text.find("\"9.8\""), std::string::npos) << text;
    EXPECT_EQ(text.find("kText = \"\""), std::string::npos) << text;
}

TEST_F(VersionStep, AnUnchangedVersionLeavesTheSourceAlone) {
    const fs::path out = dir_ / "out.cpp";
    WrittenVersion(dir_ / "plain", out);
    const auto before = fs::last_write_time(out);
    fs::last_write_time(out, before - std::chrono::hours(1));
    WrittenVersion(dir_ / "plain", out);
    EXPECT_EQ(fs::last_write_time(out), before - std::chrono::hours(1));
}

}  // namespace
