// --every N and --final as the programs' users meet them: the table they write, whatever it is
// written to, holds exactly the rows of the whole table that the row policy keeps; a file size
// limit that the thinned table fits passes; a signal leaves no table that is not thinned.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testing/subprocess.h"

extern char** environ;

namespace {

using common::testing::Lines;
using common::testing::Outcome;
using common::testing::ProgramRunner;
using common::testing::ReadFile;
using common::testing::RunProgram;

/// One field of a CSV line (no quoting in these tables).
std::string Field(const std::string& line, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) start = line.find(',', start) + 1;
    return line.substr(start, line.find(',', start) - start);
}

/// The whole table `full` as the row policy keeps it: the header, then of each run (a sweep's
/// "run" column; one run otherwise) the rows whose round (step) is a multiple of `every`, and the
/// run's last row whatever its round. `every` 0 stands for --final: the last row only.
std::string Thinned(const std::string& full, std::uint64_t every) {
    const auto lines = Lines(full);
    const std::string& header = lines.front();
    std::size_t roundColumn = 0;
    for (std::size_t i = 0; !header.empty(); ++i) {
        const std::string name = Field(header, i);
        if (name == "round" || name == "step") {
            roundColumn = i;
            break;
        }
    }
    const bool sweep = header.starts_with("run,");
    std::string kept = header + "\n";
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const bool last =
            i + 1 == lines.size() || (sweep && Field(lines[i + 1], 0) != Field(lines[i], 0));
        const std::uint64_t round = std::stoull(Field(lines[i], roundColumn));
        if (last || (every != 0 && round % every == 0)) kept += lines[i] + "\n";
    }
    return kept;
}

/// What `--every N` or `--final` adds to a command line, and what the record says of it.
struct Policy {
    std::uint64_t every;  // 0: --final
    std::vector<std::string> Args() const {
        if (every == 0) return {"--final"};
        return {"--every", std::to_string(every)};
    }
    std::string Rows() const { return every == 0 ? "final" : "every " + std::to_string(every); }
};

struct Case {
    const char* program;
    std::vector<std::string> args;  // the run's, without its table
    Policy policy;
    bool sweep = false;  // --sweep ... --out FILE instead of --headless ... --stats FILE
};

std::string Named(const Case& c) {
    std::string named = c.program;
    for (const auto& arg : c.args) named += " " + arg;
    for (const auto& arg : c.policy.Args()) named += " " + arg;
    return named;
}

/// The case's command line writing its table to `table`, thinned or whole.
std::vector<std::string> Command(const Case& c, const std::string& table, bool thinned) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {c.sweep ? "--out" : "--stats", table});
    if (thinned) {
        const auto policy = c.policy.Args();
        args.insert(args.end(), policy.begin(), policy.end());
    }
    return args;
}

std::filesystem::path Program(const char* name) {
    const std::string program = name;
    if (program == "normgrid") return NORMGRID_PROGRAM;
    if (program == "sortgrid") return SORTGRID_PROGRAM;
    return WALKFLOW_PROGRAM;
}

/// Whole run, the whole table and the run's log.
struct Whole {
    std::string table;
    std::string log;
};

Whole RunWhole(const ProgramRunner& run, const Case& c) {
    const Outcome outcome = run(Command(c, "whole.csv", false));
    EXPECT_EQ(outcome.status, 0) << Named(c) << ": " << outcome.err;
    return {ReadFile(run.Folder() / "whole.csv"), outcome.out};
}

const Case kCases[] = {
    {"normgrid", {"--headless", "--seed", "1", "--rounds", "50"}, {5}},
    {"normgrid", {"--headless", "--seed", "1", "--rounds", "50"}, {7}},
    {"normgrid", {"--headless", "--seed", "1", "--rounds", "50"}, {0}},
    {"normgrid", {"--headless", "--seed", "2", "--rounds", "20"}, {100}},
    {"sortgrid", {"--headless", "--seed", "2", "--lifetime", "--rounds", "40"}, {6}},
    {"sortgrid", {"--headless", "--seed", "2", "--rounds", "40"}, {0}},
    {"walkflow", {"--headless", "--seed", "3", "--steps", "120"}, {7}},
    {"walkflow", {"--headless", "--seed", "3", "--steps", "120"}, {0}},
    {"normgrid",
     {"--sweep", "--seed", "4", "--vary", "rounds=20,23", "--replicates", "2", "--jobs", "2"},
     {5},
     true},
    {"sortgrid", {"--sweep", "--seed", "5", "--vary", "rounds=10,13", "--jobs", "2"}, {0}, true},
    {"walkflow", {"--sweep", "--seed", "6", "--vary", "steps=30,35", "--jobs", "2"}, {9}, true},
};

// A regular file gets the whole table's rows that the policy keeps, byte for byte, and a record
// that names the policy and the file's digest; the log is the run's log without the table.
TEST(StatsThinning, AFileHoldsTheRowsThePolicyKeepsOfTheWholeTable) {
    for (const Case& c : kCases) {
        const ProgramRunner run(Program(c.program));
        const Whole whole = RunWhole(run, c);
        const Outcome outcome = run(Command(c, "thin.csv", true));
        ASSERT_EQ(outcome.status, 0) << Named(c) << ": " << outcome.err;
        if (!c.sweep) {
            EXPECT_EQ(outcome.out, whole.log) << Named(c);
        }
        EXPECT_EQ(ReadFile(run.Folder() / "thin.csv"), Thinned(whole.table, c.policy.every))
            << Named(c);
        EXPECT_NE(ReadFile(run.Folder() / "thin.csv.json").find("\"rows\": \"" + c.policy.Rows()),
                  std::string::npos)
            << Named(c);
    }
}

/// Reads the FIFO `path` to its end on a thread of its own while `run` runs.
template <typename Run>
std::string ReadPipeWhile(const std::filesystem::path& path, Run run) {
    std::string read;
    std::thread reader([&] {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) return;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
            if (n > 0) {
                read.append(buffer, static_cast<std::size_t>(n));
            } else if (errno != EINTR) {
                break;
            }
        }
        ::close(fd);
    });
    run();
    // A program that never opened the pipe leaves the reader waiting for a writer: be that one.
    if (const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
    reader.join();
    return read;
}

// A pipe given as --stats (a FIFO here; a process substitution for a user) gets the same bytes
// as a regular file: the rows are thinned as they are written, not afterwards in the file.
TEST(StatsThinning, APipeGetsTheSameRowsAsAFile) {
    for (const Case& c : kCases) {
        if (c.sweep) continue;
        const ProgramRunner run(Program(c.program));
        const Whole whole = RunWhole(run, c);
        const auto fifo = run.Folder() / "table.fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        Outcome outcome;
        const std::string table =
            ReadPipeWhile(fifo, [&] { outcome = run(Command(c, fifo.string(), true)); });
        EXPECT_EQ(outcome.status, 0) << Named(c) << ": " << outcome.err;
        EXPECT_EQ(table, Thinned(whole.table, c.policy.every)) << Named(c);
    }
}

/// A file size limit (RLIMIT_FSIZE) for the programs this process starts while it lives; a write
/// beyond it fails with EFBIG rather than ending the program (SIGXFSZ ignored, as the programs
/// also do).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        signal_ = ::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit before_{};
    void (*signal_)(int) = SIG_DFL;
};

// Only the kept rows are ever written, so a table whose whole form would pass the limit but
// whose thinned form fits is written, with its record.
TEST(StatsThinning, ATableWhoseThinnedFormFitsTheFileSizeLimitIsWritten) {
    constexpr rlim_t kLimit = 16 * 1024;
    const Case cases[] = {
        {"normgrid", {"--headless", "--seed", "1", "--rounds", "2000"}, {100}},
        {"sortgrid", {"--headless", "--seed", "1", "--lifetime", "--rounds", "2000"}, {0}},
        {"walkflow", {"--headless", "--seed", "1", "--steps", "2000"}, {250}},
    };
    for (const Case& c : cases) {
        const ProgramRunner run(Program(c.program));
        const Whole whole = RunWhole(run, c);
        ASSERT_GT(whole.table.size(), kLimit) << Named(c);
        Outcome outcome;
        {
            const FileSizeLimit limit(kLimit);
            outcome = run(Command(c, "thin.csv", true));
        }
        EXPECT_EQ(outcome.status, 0) << Named(c) << ": " << outcome.err;
        EXPECT_EQ(outcome.err, "") << Named(c);
        EXPECT_EQ(ReadFile(run.Folder() / "thin.csv"), Thinned(whole.table, c.policy.every))
            << Named(c);
        EXPECT_TRUE(std::filesystem::is_regular_file(run.Folder() / "thin.csv.json")) << Named(c);
    }
}

/// The environment of a program run for a test: as ProgramRunner runs it.
std::vector<std::string> TestEnvironment() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" &&
            name != "LC_ALL")
            environment.push_back(text);
    }
    environment.emplace_back("LC_ALL=C");
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

/// Runs `program` with `args` in `folder`; once `watched` (a FIFO opened without waiting for
/// a writer) has something to read, sends SIGTERM. Returns the exit status, or 128 + the signal
/// that ended the program, and whether SIGTERM was sent.
std::pair<int, bool> RunStoppedWhenWritten(const std::filesystem::path& program,
                                           const std::vector<std::string>& args,
                                           const std::filesystem::path& folder, int watched) {
    std::vector<std::string> argvText = {program.string()};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<std::string> environment = TestEnvironment();
    std::vector<char*> argv = Pointers(argvText);
    std::vector<char*> envp = Pointers(environment);
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) return {-1, false};
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        if (in < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(output[1], STDOUT_FILENO) < 0 ||
            ::dup2(output[1], STDERR_FILENO) < 0 || ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(output[1]);
    bool stopped = false;
    // The log and messages are read (and dropped) as they come, so the program never waits on
    // them; their end is the program's.
    std::vector<pollfd> fds = {{output[0], POLLIN, 0}, {watched, POLLIN, 0}};
    for (bool open = true; open;) {
        if (::poll(fds.data(), stopped ? 1 : 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (!stopped && fds[1].revents != 0) {
            ::kill(child, SIGTERM);
            stopped = true;
        }
        if (fds[0].revents != 0) {
            char buffer[4096];
            const ssize_t n = ::read(output[0], buffer, sizeof buffer);
            open = n > 0 || (n < 0 && errno == EINTR);
        }
    }
    ::close(output[0]);
    int raw = 0;
    while (::waitpid(child, &raw, 0) < 0 && errno == EINTR) {
    }
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), stopped};
}

// SIGTERM while the run writes its table removes the table's partial file and leaves nothing
// under the table's name; a table is only ever put in place thinned, beside its record, and no
// file of another name is written on the way. (The second case catches a program that would
// thin its table through a side file after the run: the FIFO in that file's place takes the
// bytes and the test sends SIGTERM as they come.)
TEST(StatsThinning, ASignalLeavesNoTableThatIsNotThinned) {
    struct SignalCase {
        Case run;
        std::string watched;  // the FIFO whose first bytes bring SIGTERM
        bool signalled;       // whether the run is stopped by it
    };
    const SignalCase cases[] = {
        {{"walkflow",
          {"--headless", "--seed", "1", "--steps", "100000", "--trajectory", "walk.fifo"},
          {10}},
         "walk.fifo",
         true},
        {{"normgrid", {"--headless", "--seed", "1", "--rounds", "300"}, {10}},
         "table.csv.thinning",
         false},
        {{"walkflow", {"--headless", "--seed", "1", "--steps", "300"}, {0}},
         "table.csv.thinning",
         false},
    };
    for (const SignalCase& c : cases) {
        const ProgramRunner run(Program(c.run.program));
        std::string whole;
        if (!c.signalled) whole = RunWhole(run, c.run).table;
        std::filesystem::remove(run.Folder() / "whole.csv");
        std::filesystem::remove(run.Folder() / "whole.csv.json");
        const auto watchedPath = run.Folder() / c.watched;
        ASSERT_EQ(::mkfifo(watchedPath.c_str(), 0600), 0);
        const int watched = ::open(watchedPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(watched, 0);
        const auto [status, stopped] =
            RunStoppedWhenWritten(Program(c.run.program), Command(c.run, "table.csv", true),
                                  run.Folder().Path(), watched);
        ::close(watched);
        EXPECT_EQ(stopped, c.signalled) << Named(c.run);
        if (c.signalled) {
            EXPECT_EQ(status, 128 + SIGTERM) << Named(c.run);
            EXPECT_EQ(run.Folder().Entries(), std::vector<std::string>{c.watched}) << Named(c.run);
            continue;
        }
        EXPECT_EQ(status, 0) << Named(c.run);
        EXPECT_EQ(run.Folder().Entries(),
                  (std::vector<std::string>{"table.csv", "table.csv.json", c.watched}))
            << Named(c.run);
        const auto table = run.Folder() / "table.csv";
        ASSERT_TRUE(std::filesystem::is_regular_file(table)) << Named(c.run);
        EXPECT_EQ(ReadFile(table), Thinned(whole, c.run.policy.every)) << Named(c.run);
    }
}

}  // namespace
