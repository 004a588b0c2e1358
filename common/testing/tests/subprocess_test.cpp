#include "testing/subprocess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using common::testing::Invocation;
using common::testing::RunProgram;
using common::testing::TempFolder;

TEST(Subprocess, CapturesBothStreamsAndTheStatusInItsFolder) {
    const TempFolder folder;
    // The "sh" after the script becomes $0 and the next word $1. Its quotes and $HOME must come
    // back literally, as no shell reads the arguments, while the script's own $HOME is empty
    // because it was unset, hence "-x".
    const auto outcome =
        RunProgram({.program = "/bin/sh",
                    .args = {"-c", "echo \"$1\"; echo err >&2; pwd; echo $HOME-$EXTRA; exit 3",
                             "sh", "one 'word'; $HOME"},
                    .folder = folder.Path(),
                    .unset = {"HOME"},
                    .set = {{"EXTRA", "x"}}});
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.out, "one 'word'; $HOME\n" +
                               std::filesystem::canonical(folder.Path()).string() + "\n-x\n");
    EXPECT_EQ(outcome.err, "err\n");
}

TEST(Subprocess, ReadsLargeOutputOnBothStreamsWithoutStalling) {
    // 300000 bytes exceed the usual 65536 of a Linux pipe on both streams, so reading one to its
    // end before the other would block tee.
    const auto outcome = RunProgram(
        {.program = "/bin/sh", .args = {"-c", "head -c 300000 /dev/zero | tee /dev/stderr"}});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out.size(), 300000u);
    EXPECT_EQ(outcome.err.size(), 300000u);
}

TEST(Subprocess, ReportsASignalAndAProgramThatCannotStart) {
    // $$ is the shell's own process number, so the shell itself dies by the signal.
    EXPECT_EQ(RunProgram({.program = "/bin/sh", .args = {"-c", "kill -TERM $$"}}).status, 128 + 15);
    const auto missing = RunProgram({.program = "/nonexistent/program"});
    EXPECT_EQ(missing.status, 127);
    EXPECT_NE(missing.err.find("cannot start"), std::string::npos) << missing.err;
}

TEST(Subprocess, TempFolderIsFreshAndGoesWithItsFiles) {
    // Declared outside the block so that the path can still be checked once the folder object is
    // gone.
    std::filesystem::path path;
    {
        const TempFolder folder, other;
        path = folder.Path();
        EXPECT_NE(folder.Path(), other.Path());
        EXPECT_TRUE(folder.Entries().empty());
        const auto outcome = RunProgram(
            {.program = "/bin/sh", .args = {"-c", "echo a > b.txt"}, .folder = folder.Path()});
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"b.txt"});
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
