#include "run/run_outputs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/command_line.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace common {
namespace {

class OutputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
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
    EXPECT_FALSE(file.Close(err));
    EXPECT_EQ(
        err.str(),
        "normgrid: writing the picture to '/dev/full' failed: No space left on device; the file is "
        "incomplete\n");
}

std::string ReadAll(const std::filesystem::path& path) {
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
    limited.rlim_cur = 100000;
    OutputFile file("sortgrid", "measures", path.string());
    std::ostringstream err;
    ASSERT_TRUE(file.Open(err));
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    file.Stream() << std::string(300000, 'x');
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
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OutputFile file("normgrid", "picture", path.string());
        std::ostringstream err;
        if (!file.Open(err)) ::_exit(3);
        file.Stream() << std::string(200000, 'p') << std::flush;
        ::raise(SIGTERM);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".partial"));
}

// Two writers of one file that must not be overwritten: the second is refused at once.
TEST_F(OutputFileTest, SecondWriterIsRefused) {
    const std::string path = (folder_ / "merged.csv").string();
    std::string error;
    auto first = OutputFile::Replace(path, false, error);
    ASSERT_TRUE(first) << error;
    bool busy = false;
    EXPECT_FALSE(OutputFile::Replace(path, false, error, &busy));
    EXPECT_TRUE(busy);
    EXPECT_EQ(error, "'" + path + "' is being written by another process");
    ASSERT_TRUE(first->Append("whole\n", error));
    ASSERT_TRUE(first->Commit(error)) << error;
    EXPECT_EQ(ReadAll(path), "whole\n");
    EXPECT_FALSE(OutputFile::Replace(path, false, error, &busy));
    EXPECT_NE(error.find("exists"), std::string::npos) << error;
}

// Where a name leads, the bytes go; the name itself stays what it was (a link stays a link),
// and nothing is left beside it or its target.
struct DestinationCase {
    const char* name;
    // Makes the name to write to inside `folder`, and says where the bytes should arrive.
    std::function<std::filesystem::path(const std::filesystem::path& folder,
                                        std::filesystem::path& arrives)>
        make;
    bool renamed;  // written whole and renamed onto the destination (else written as it is)
    const char* before = "";  // what the destination holds already and keeps before the bytes
};

class OutputDestinations : public OutputFileTest,
                           public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(OutputDestinations, BytesArriveWhereTheNameLeads) {
    const DestinationCase& c = GetParam();
    std::filesystem::path arrives;
    const std::filesystem::path name = c.make(folder_, arrives);
    std::set<std::filesystem::path> before;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) before.insert(entry);
    struct stat nameBefore {};
    ASSERT_EQ(::lstat(name.c_str(), &nameBefore), 0) << name;

    // A FIFO is read by a thread of its own, as a process substitution would be.
    std::string fromFifo;
    std::thread reader;
    if (std::filesystem::is_fifo(arrives))
        reader = std::thread([&] { fromFifo = ReadAll(arrives); });
    std::string error;
    auto file = OutputFile::Replace(name.string(), true, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->WrittenWhole(), c.renamed);
    EXPECT_TRUE(file->Append("new bytes\n", error)) << error;
    EXPECT_TRUE(file->Commit(error)) << error;
    if (reader.joinable()) reader.join();

    EXPECT_EQ(std::filesystem::is_fifo(arrives) ? fromFifo : ReadAll(arrives),
              std::string(c.before) + "new bytes\n");
    struct stat nameAfter {};
    ASSERT_EQ(::lstat(name.c_str(), &nameAfter), 0);
    EXPECT_EQ(nameAfter.st_mode & S_IFMT, nameBefore.st_mode & S_IFMT) << "the name changed kind";
    std::set<std::filesystem::path> after;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) after.insert(entry);
    if (!c.renamed || before.count(arrives) != 0) {
        EXPECT_EQ(after, before);
    }
    EXPECT_FALSE(std::filesystem::exists(arrives.string() + ".partial"));
    EXPECT_FALSE(std::filesystem::exists(name.string() + ".partial"));
}

std::filesystem::path Linked(const std::filesystem::path& folder, const std::string& to) {
    std::filesystem::create_symlink(to, folder / "link.csv");
    return folder / "link.csv";
}

INSTANTIATE_TEST_SUITE_P(
    Names, OutputDestinations,
    ::testing::Values(
        DestinationCase{"LinkToAFile",
                        [](const auto& folder, auto& arrives) {
                            arrives = folder / "target.csv";
                            std::ofstream(arrives) << "old\n";
                            return Linked(folder, "target.csv");
                        },
                        true},
        DestinationCase{"LinkToALinkInAnotherFolder",
                        [](const auto& folder, auto& arrives) {
                            std::filesystem::create_directories(folder / "data");
                            arrives = folder / "data" / "target.csv";
                            std::ofstream(arrives) << "old\n";
                            std::filesystem::create_symlink("target.csv", folder / "data" / "l");
                            return Linked(folder, "data/l");
                        },
                        true},
        DestinationCase{"LinkToNothingYet",
                        [](const auto& folder, auto& arrives) {
                            arrives = folder / "made.csv";
                            return Linked(folder, (folder / "made.csv").string());
                        },
                        true},
        DestinationCase{"Fifo",
                        [](const auto& folder, auto& arrives) {
                            arrives = folder / "fifo";
                            ::mkfifo(arrives.c_str(), 0600);
                            return arrives;
                        },
                        false},
        DestinationCase{"LinkToAFifo",
                        [](const auto& folder, auto& arrives) {
                            arrives = folder / "fifo";
                            ::mkfifo(arrives.c_str(), 0600);
                            return Linked(folder, "fifo");
                        },
                        false},
        // As /dev/stdout does: a link to the kernel's link of an open descriptor (here one of a
        // file of our own, already written to, as a redirected log is), which is written as it
        // is, after what the descriptor wrote, not replaced.
        DestinationCase{"LinkToAnOpenDescriptor",
                        [](const auto& folder, auto& arrives) {
                            arrives = folder / "sink";
                            const int fd = ::open(arrives.c_str(), O_WRONLY | O_CREAT, 0600);
                            EXPECT_EQ(::write(fd, "log\n", 4), 4);
                            return Linked(folder, "/proc/self/fd/" + std::to_string(fd));
                        },
                        false, "log\n"}),
    [](const auto& param) { return std::string(param.param.name); });

// /dev/null through a link of our own: written as it is, still a device, nothing beside either.
TEST_F(OutputFileTest, ALinkToADeviceIsWrittenAsItIs) {
    const auto link = folder_ / "null.csv";
    std::filesystem::create_symlink("/dev/null", link);
    std::string error;
    auto file = OutputFile::Replace(link.string(), false, error);
    ASSERT_TRUE(file) << error;
    EXPECT_FALSE(file->WrittenWhole());
    EXPECT_TRUE(file->Append("x\n", error));
    EXPECT_TRUE(file->Commit(error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_FALSE(std::filesystem::exists(link.string() + ".partial"));
    EXPECT_FALSE(std::filesystem::exists("/dev/null.partial"));
    EXPECT_TRUE(ResolveOutput("/dev/stdout").asItIs);
    EXPECT_TRUE(ResolveOutput("/proc/version").asItIs);
}

struct ClashCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> outputs;  // a '@' path is made a link first
    std::string clash;                                         // empty: none
};

class OutputClashes : public OutputFileTest, public ::testing::WithParamInterface<ClashCase> {};

TEST_P(OutputClashes, EveryNameAnOutputMakesCounts) {
    const ClashCase& c = GetParam();
    std::filesystem::create_symlink("t.csv", folder_ / "l.csv");
    std::filesystem::create_directories(folder_ / "sub");
    std::vector<std::pair<std::string, std::string>> outputs;
    for (const auto& [option, path] : c.outputs)
        outputs.emplace_back(option,
                             path.empty() || path == "-" ? path : (folder_ / path).string());
    std::string clash = OutputsClash(outputs);
    const std::string prefix = folder_.string() + "/";
    for (std::size_t at; (at = clash.find(prefix)) != std::string::npos;)
        clash.erase(at, prefix.size());
    EXPECT_EQ(clash, c.clash);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputClashes,
    ::testing::Values(
        ClashCase{"DifferentFiles", {{"--stats", "s.csv"}, {"--movie", "s.gif"}}, ""},
        ClashCase{
            "EmptyAndStandardOutput", {{"--stats", ""}, {"--picture", "-"}, {"--movie", "-"}}, ""},
        ClashCase{"SameFile",
                  {{"--stats", "s.csv"}, {"--picture", "sub/../s.csv"}},
                  "two outputs name the same file 'sub/../s.csv'"},
        ClashCase{"ALinkAndItsTarget",
                  {{"--stats", "l.csv"}, {"--picture", "t.csv"}},
                  "two outputs name the same file 't.csv'"},
        ClashCase{"TheRecordOfAnother",
                  {{"--movie", "m.gif"}, {"--stats", "m.gif.json"}},
                  "--stats 'm.gif.json' is the name of the record of --movie 'm.gif'; choose "
                  "another name"},
        ClashCase{"TheRecordOfAnotherAfter",
                  {{"--stats", "m.gif.json"}, {"--movie", "m.gif"}},
                  "--stats 'm.gif.json' is the name of the record of --movie 'm.gif'; choose "
                  "another name"},
        ClashCase{"TheTemporaryFileOfAnother",
                  {{"--movie", "a.gif"}, {"--stats", "a.gif.partial"}},
                  "--stats 'a.gif.partial' is the name of the temporary file of --movie 'a.gif'; "
                  "choose another name"},
        ClashCase{"TheTemporaryFileOfALinksTarget",
                  {{"--trajectory", "l.csv"}, {"--stats", "t.csv.partial"}},
                  "--stats 't.csv.partial' is the name of the temporary file of --trajectory "
                  "'l.csv'; choose another name"},
        ClashCase{"TheRecordsTemporaryFile",
                  {{"--stats", "s.csv"}, {"--picture", "s.csv.json.partial"}},
                  "--picture 's.csv.json.partial' is the name of the record's temporary file of "
                  "--stats 's.csv'; choose another name"}),
    [](const auto& param) { return std::string(param.param.name); });

// Without --overwrite an output that exists as a file is refused; what is written as it is and
// what does not exist yet are not.
TEST_F(OutputFileTest, ExistingFilesAreNamed) {
    std::ofstream(folder_ / "s.csv") << "old\n";
    std::filesystem::create_symlink("s.csv", folder_ / "to-file");
    std::filesystem::create_symlink("missing.csv", folder_ / "to-nothing");
    std::filesystem::create_symlink("/dev/null", folder_ / "to-device");
    ::mkfifo((folder_ / "fifo").c_str(), 0600);
    struct Case {
        const char* name;
        bool refused;
    };
    for (const Case c : {Case{"s.csv", true}, Case{"to-file", true}, Case{"to-nothing", false},
                         Case{"to-device", false}, Case{"fifo", false}, Case{"new.csv", false}}) {
        const std::string path = (folder_ / c.name).string();
        EXPECT_EQ(ExistingOutput("--stats", path),
                  c.refused ? "--stats '" + path +
                                  "' exists; give --overwrite to replace it or choose another name"
                            : "")
            << c.name;
    }
}

// A NAME.partial left by a process that was killed goes when the name is seen; one that a live
// writer holds stays.
TEST_F(OutputFileTest, StalePartialFilesAreRemoved) {
    const std::string stale = (folder_ / "s.csv").string();
    std::ofstream(stale + ".partial") << "left by a killed run";
    std::ofstream(stale + ".json.partial") << "{";
    const std::string live = (folder_ / "live.csv").string();
    std::string error;
    auto writing = OutputFile::Replace(live, true, error);
    ASSERT_TRUE(writing) << error;
    EXPECT_EQ(ExistingOutput("--stats", stale), "");
    RemoveStalePartials(live);
    EXPECT_FALSE(std::filesystem::exists(stale + ".partial"));
    EXPECT_FALSE(std::filesystem::exists(stale + ".json.partial"));
    EXPECT_TRUE(std::filesystem::exists(live + ".partial"));
    ASSERT_TRUE(writing->Append("whole\n", error));
    EXPECT_TRUE(writing->Commit(error)) << error;
    EXPECT_EQ(ReadAll(live), "whole\n");
}

struct OutputOptionsCase {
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
