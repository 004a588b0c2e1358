#include "output_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace common {
namespace {

class OutputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep the folder apart from those of other tests and
        // of test programs running at the same time.
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("output_file_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(OutputFileTest, ReplacesTheFileWithWhatIsWritten) {
    const auto path = folder_ / "s.csv";
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // Open. It is longer than the new text, so leftovers of it would show.
    std::ofstream(path) << "old contents, longer than the new\n";
    OutputFile file("sortgrid", "measures", path.string());
    std::ostringstream err;
    ASSERT_TRUE(file.Open(err));
    file.Stream() << "a,b\n";
    EXPECT_TRUE(file.Close(err));
    EXPECT_EQ(err.str(), "");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "a,b\n");
}

TEST_F(OutputFileTest, PathThatCannotBeWrittenIsOneLine) {
    // The folder named missing is never created, so the failure comes at Open and nothing is
    // written.
    const auto path = folder_ / "missing" / "s.csv";
    OutputFile file("sortgrid", "measures", path.string());
    std::ostringstream err;
    EXPECT_FALSE(file.Open(err));
    EXPECT_EQ(err.str(), "sortgrid: cannot write the measures to '" + path.string() +
                             "': No such file or directory\n");
}

TEST_F(OutputFileTest, FailedWriteIsReportedAtClose) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    OutputFile file("normgrid", "picture", "/dev/full");
    std::ostringstream err;
    ASSERT_TRUE(file.Open(err));
    file.Stream() << std::string(1 << 16, 'x');
    // Stream insertions report nothing by themselves, so the result of Close is where the caller
    // learns that a write failed. The message ends differently from that for a regular file: a
    // device is written directly, so what arrived stays there.
    EXPECT_FALSE(file.Close(err));
    EXPECT_EQ(
        err.str(),
        "normgrid: writing the picture to '/dev/full' failed: No space left on device; the file is "
        "incomplete\n");
}

std::string ReadAll(const std::filesystem::path& path) {
    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // look alike to the caller.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A write that fails half-way (here: past the file size limit) leaves the file as it was before
// the run, and nothing beside it.
TEST_F(OutputFileTest, FailedWriteLeavesTheOldFile) {
    const auto path = folder_ / "s.csv";
    std::ofstream(path) << "the last run's table\n";
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Only the soft limit is lowered, because a process without privileges can raise that again up
    // to the hard limit. 100000 bytes lets the first part of the 300000 through and then stops the
    // write.
    limited.rlim_cur = 100000;
    OutputFile file("sortgrid", "measures", path.string());
    std::ostringstream err;
    ASSERT_TRUE(file.Open(err));
    // Set after Open, so that only the writing meets the limit. Crossing it also raises SIGXFSZ,
    // which ends a process by default; the write returns "File too large" only where that signal
    // is ignored or handled, and this test does not arrange that itself.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    file.Stream() << std::string(300000, 'x');
    // The result is kept rather than checked here, since the limit holds for the whole process and
    // has to be lifted before the checks, which may write files of their own.
    const bool closed = file.Close(err);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(closed);
    EXPECT_EQ(err.str(), "sortgrid: writing the measures to '" + path.string() +
                             "' failed: File too large; the file was not written\n");
    EXPECT_EQ(ReadAll(path), "the last run's table\n");
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".partial"));
}

// SIGTERM while a file is written: the program ends as the signal asks, the file under the name
// is the old one, and what was written of the new is removed.
TEST_F(OutputFileTest, SignalLeavesTheOldFile) {
    const auto path = folder_ / "picture.png";
    std::ofstream(path) << "old";
    // The signal ends the process that gets it, so a child takes it and the parent inspects what
    // is left in the folder.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OutputFile file("normgrid", "picture", path.string());
        std::ostringstream err;
        // _exit skips destructors and the test framework's own ending, so the child neither tidies
        // up through OutputFile nor goes on to run tests as a second copy.
        if (!file.Open(err)) ::_exit(3);
        // The flush pushes the text out of the stream's buffer, so there is something to remove
        // when the signal arrives.
        file.Stream() << std::string(200000, 'p') << std::flush;
        ::raise(SIGTERM);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Fails if the child left through _exit. The printed number is the raw wait status: exit code
    // 3 shows as 768, which is 3 * 256.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".partial"));
}

// Two writers of one file that must not be overwritten: the second is refused at once.
TEST_F(OutputFileTest, SecondWriterIsRefused) {
    const std::string path = (folder_ / "merged.csv").string();
    std::string error;
    // With false as the second argument an existing file is refused rather than replaced. The
    // returned object stays alive through the second call, so the path is still claimed then.
    auto first = OutputFile::Replace(path, false, error);
    ASSERT_TRUE(first) << error;
    bool busy = false;
    EXPECT_FALSE(OutputFile::Replace(path, false, error, &busy));
    EXPECT_TRUE(busy);
    EXPECT_EQ(error, "'" + path + "' is being written by another process");
    ASSERT_TRUE(first->Append("whole\n", error));
    ASSERT_TRUE(first->Commit(error)) << error;
    EXPECT_EQ(ReadAll(path), "whole\n");
    // After Commit the reason for refusal changes: no writer is at work any more, but a finished
    // file now has the name.
    EXPECT_FALSE(OutputFile::Replace(path, false, error, &busy));
    EXPECT_NE(error.find("exists"), std::string::npos) << error;
}

struct OutputOptionsCase {
    // Becomes part of the test's name, so it has to be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> more;  // further outputs, such as a trajectory
    bool headless;
    std::string error;  // empty: accepted
};

class OutputOptions : public ::testing::TestWithParam<OutputOptionsCase> {};

TEST_P(OutputOptions, NeedHeadlessAndFilesOfTheirOwn) {
    const OutputOptionsCase& c = GetParam();
    CommandLine commandLine("sortgrid", "test");
    RunOutputPaths paths;
    AddRunOutputOptions(commandLine, paths);
    std::vector<const char*> argv = {"sortgrid"};
    for (const auto& arg : c.args) argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(commandLine.Parse(static_cast<int>(argv.size()), argv.data(), out, err), std::nullopt)
        << err.str();
    const auto status = CheckRunOutputOptions(
        "sortgrid", paths, c.headless, err,
        {{"--trajectory", c.more.empty() ? std::string_view() : std::string_view(c.more.front())}});
    EXPECT_EQ(status, c.error.empty() ? std::nullopt : std::optional<int>(2));
    EXPECT_EQ(err.str(), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputOptions,
    ::testing::Values(
        OutputOptionsCase{"None", {}, {}, false, ""},
        OutputOptionsCase{"Both", {"--stats", "s.csv", "--picture", "s.png"}, {"t.csv"}, true, ""},
        OutputOptionsCase{"StatsWithoutHeadless",
                          {"--stats", "s.csv"},
                          {},
                          false,
                          "sortgrid: --stats needs --headless (see sortgrid --help)\n"},
        OutputOptionsCase{"PictureWithoutHeadless",
                          {"--picture", "s.png"},
                          {},
                          false,
                          "sortgrid: --picture needs --headless (see sortgrid --help)\n"},
        OutputOptionsCase{"SameFileTwice",
                          {"--stats", "out/s", "--picture", "out/../out/s"},
                          {},
                          true,
                          "sortgrid: two outputs name the same file 'out/../out/s'\n"},
        OutputOptionsCase{"SameAsTrajectory",
                          {"--picture", "t.csv"},
                          {"./t.csv"},
                          true,
                          "sortgrid: two outputs name the same file './t.csv'\n"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace common
