#include "sweep/sweep.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "core/quoted.h"
#include "io/record.h"
#include "sweep/stop_signal.h"
#include "sweep/sweep_plan.h"
#include "sweep/tests/toy_adapter.h"

extern char** environ;

namespace common::experiment {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// 3 shapes x 2 switches x 4 replicates = 24 runs of 3 to 8 rows each.
const Args kSweep{"--vary",       "shape=square,hex,ring",
                  "--vary",       "noisy=off,on",
                  "--vary",       "steps=2,7",
                  "--replicates", "2",
                  "--seed",       "42",
                  "--rate",       "0.25"};
constexpr std::uint64_t kRuns = 24;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

long Lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

Args Join(Args args, const Args& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

/// Where each run's rows start in a sweep's file, and its end.
std::vector<std::size_t> RunStarts(const std::string& file) {
    std::vector<std::size_t> starts;
    std::string last;
    for (std::size_t at = file.find('\n') + 1; at < file.size(); at = file.find('\n', at) + 1) {
        const std::string run = file.substr(at, file.find(',', at) - at);
        if (run != last) starts.push_back(at);
        last = run;
    }
    starts.push_back(file.size());
    return starts;
}

/// How a child's standard output or error is set up: a file to write, or closed.
struct Stream {
    std::string file = "/dev/null";
    bool closed = false;
};

/// Starts `toy --sweep args` with `environment` added to ours.
pid_t StartToy(const Args& args, const std::vector<std::string>& environment = {},
               const Stream& out = {}, const Stream& err = {}) {
    Args all = Join({TOY_PROGRAM, "--sweep"}, args);
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    for (char** e = environ; *e; ++e) variables.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& entry : variables) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const auto& [fd, stream] :
         {std::pair{STDOUT_FILENO, &out}, std::pair{STDERR_FILENO, &err}}) {
        if (stream->closed) {
            posix_spawn_file_actions_addclose(&actions, fd);
        } else {
            posix_spawn_file_actions_addopen(&actions, fd, stream->file.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
    }
    pid_t pid = 0;
    const int started = posix_spawn(&pid, TOY_PROGRAM, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

/// The exit status of a child, or 1000 + the signal that ended it.
int WaitFor(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

/// Waits (at most a minute) until `path` holds at least `bytes`.
bool WaitForSize(const fs::path& path, std::uintmax_t bytes) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::error_code error;
    while (!(fs::exists(path, error) && fs::file_size(path, error) >= bytes)) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class Sweep : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/experiment-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File(const std::string& name) const { return dir_ / name; }

    /// Runs `toy --sweep args`, returning its status; messages land in err_.
    int Run(const Args& args) {
        std::ostringstream out;
        err_.str("");
        return RunSweepCommand(toy_, args, out, err_);
    }

    /// The sweep's file with every run, made once with --jobs 1.
    const std::string& Reference() {
        if (reference_.empty()) {
            EXPECT_EQ(Run(Join(kSweep, {"--jobs", "1", "--out", File("reference.csv")})), 0)
                << err_.str();
            reference_ = Read(File("reference.csv"));
        }
        return reference_;
    }

    fs::path dir_;
    testing::ToyAdapter toy_;
    std::ostringstream err_;
    std::string reference_;
};

// The file's layout: the header, then each run's rows after its number, replicate, seed and
// every parameter, in the order of the axes (first outermost) and the replicates (innermost).
TEST_F(Sweep, WritesEveryRunInOrderAfterItsColumns) {
    const std::string& file = Reference();
    ASSERT_EQ(RunStarts(file).size(), kRuns + 1);
    EXPECT_TRUE(file.starts_with("run,replicate,seed,shape,noisy,steps,rate,step,value,label\n"));

    const std::vector<Parameter>& parameters = toy_.Parameters();
    const std::vector<std::string> run11{"hex", "off", "7", "0.25"};  // 11 = ((1*2+0)*2+1)*2+1
    const std::string prefix = "11,1," + std::to_string(RunSeed(42, 11)) + ",hex,off,7,0.25,";
    std::string rows;
    std::istringstream lines(testing::ToyRows(Settings(parameters, run11), RunSeed(42, 11)));
    for (std::string line; std::getline(lines, line);) rows += prefix + line + '\n';
    EXPECT_EQ(file.substr(RunStarts(file)[11], rows.size()), rows);
    EXPECT_EQ(RunStarts(file)[12] - RunStarts(file)[11], rows.size());
}

// A device or a pipe is written as it is, not refused as an existing file.
TEST_F(Sweep, WritesToADevice) {
    EXPECT_EQ(Run(Join(kSweep, {"--out", "/dev/null"})), 0) << err_.str();
}

class SweepJobs : public Sweep, public ::testing::WithParamInterface<int> {};

TEST_P(SweepJobs, GiveTheSameFileWhateverTheThreads) {
    const std::string jobs = std::to_string(GetParam());
    ASSERT_EQ(Run(Join(kSweep, {"--jobs", jobs, "--out", File("jobs.csv")})), 0) << err_.str();
    EXPECT_EQ(Read(File("jobs.csv")), Reference());
    EXPECT_NE(err_.str().find("24 of 24 runs"), std::string::npos) << err_.str();
}

INSTANTIATE_TEST_SUITE_P(Threads, SweepJobs, ::testing::Values(1, 2, 4, 64));

TEST_F(Sweep, ShardsConcatenateAndMergeToTheWholeFile) {
    for (const int shards : {1, 3, 5, 30}) {
        Args files{"--merge"};
        std::string joined;
        for (int k = 0; k < shards; ++k) {
            const std::string shard = std::to_string(k) + "/" + std::to_string(shards);
            const fs::path file = File("shard-" + std::to_string(shards) + "-" + std::to_string(k));
            ASSERT_EQ(Run(Join(kSweep, {"--jobs", "2", "--shard", shard, "--out", file})), 0)
                << err_.str();
            const std::string text = Read(file);
            joined += k == 0 ? text : text.substr(text.find('\n') + 1);
            files.push_back(file);
        }
        EXPECT_EQ(joined, Reference()) << shards << " shards";
        const fs::path merged = File("merged-" + std::to_string(shards));
        ASSERT_EQ(Run(Join(Join(kSweep, files), {"--out", merged})), 0) << err_.str();
        EXPECT_EQ(Read(merged), Reference()) << shards << " shards";
    }
}

// A merge refuses shards that are missing, cut or of another sweep, and writes nothing.
TEST_F(Sweep, MergeRefusesShardsThatAreNotWhole) {
    std::vector<std::string> shards;
    for (int k = 0; k < 3; ++k) {
        shards.push_back(File("shard-" + std::to_string(k)));
        ASSERT_EQ(Run(Join(kSweep, {"--shard", std::to_string(k) + "/3", "--out", shards[k]})), 0);
    }
    const std::string middle = Read(shards[1]);
    const std::vector<std::size_t> starts = RunStarts(middle);
    const std::size_t lastRowStart = middle.rfind('\n', middle.size() - 2) + 1;
    struct Case {
        std::string text;  // of the middle shard; empty: missing
        std::string why;
    };
    const Case cases[] = {
        {"", "shard 1 of 3 ('" + shards[1] + "') is missing"},
        {middle.substr(0, starts[starts.size() - 2]), "is short: it ends with run 14"},
        {middle.substr(0, lastRowStart), "is short: its last run, 15, is not whole"},
        {middle.substr(0, middle.size() - 3), "is short: its last line is cut"},
        {middle.substr(0, 10), "is short: it ends inside its header"},
        {Read(shards[0]), "holds runs 0 to 7 where shard 1 of 3 holds runs 8 to 15"},
    };
    for (const auto& c : cases) {
        if (c.text.empty()) {
            fs::remove(shards[1]);
        } else {
            Write(shards[1], c.text);
        }
        const fs::path merged = File("merged.csv");
        EXPECT_EQ(Run(Join(Join(kSweep, {"--merge", shards[0], shards[1], shards[2]}),
                           {"--out", merged})),
                  2);
        EXPECT_NE(err_.str().find(c.why), std::string::npos) << err_.str();
        EXPECT_EQ(Lines(err_.str()), 1) << err_.str();
        EXPECT_FALSE(fs::exists(merged));
    }
}

// --resume finishes a file cut anywhere, even inside a line, into the whole file.
TEST_F(Sweep, ResumeFinishesAFileCutAnywhere) {
    const std::string& whole = Reference();
    const std::vector<std::size_t> starts = RunStarts(whole);
    const std::size_t header = whole.find('\n') + 1;
    for (const std::size_t cut :
         {std::size_t{0}, std::size_t{7}, header, header + 5, starts[3], starts[3] + 1,
          whole.find('\n', starts[9]) + 1, whole.size() - 1, whole.size()}) {
        const fs::path file = File("cut-" + std::to_string(cut));
        Write(file, whole.substr(0, cut));
        ASSERT_EQ(Run(Join(kSweep, {"--jobs", "2", "--resume", "--out", file})), 0)
            << "cut at " << cut << ": " << err_.str();
        EXPECT_EQ(Read(file), whole) << "cut at " << cut;
    }
    ASSERT_EQ(Run(Join(kSweep, {"--resume", "--out", File("missing.csv")})), 0);
    EXPECT_EQ(Read(File("missing.csv")), whole);
}

TEST_F(Sweep, ResumeFinishesACutShard) {
    ASSERT_EQ(Run(Join(kSweep, {"--shard", "1/2", "--out", File("shard.csv")})), 0);
    const std::string shard = Read(File("shard.csv"));
    Write(File("cut.csv"), shard.substr(0, shard.size() / 2));
    ASSERT_EQ(Run(Join(kSweep, {"--shard", "1/2", "--resume", "--out", File("cut.csv")})), 0)
        << err_.str();
    EXPECT_EQ(Read(File("cut.csv")), shard);
}

/// The file holds whole runs 0 to some run, as the reference has them.
void ExpectWholeRuns(const std::string& file, const std::string& whole) {
    const auto starts = RunStarts(whole);
    EXPECT_TRUE(whole.starts_with(file));
    EXPECT_NE(std::find(starts.begin(), starts.end(), file.size()), starts.end())
        << "the file ends inside a run";
}

// A stop request (what Ctrl-C and SIGTERM make) ends the sweep after whole runs.
TEST_F(Sweep, StopsAfterWholeRunsAndResumes) {
    for (const int signal : {SIGINT, SIGTERM}) {
        std::atomic<int> runs{0};
        toy_.onRun = [&runs, signal] {
            if (++runs == 5) RequestStop(signal);
        };
        const fs::path file = File("stopped-" + std::to_string(signal));
        ASSERT_EQ(Run(Join(kSweep, {"--jobs", "2", "--out", file})), 128 + signal) << err_.str();
        toy_.onRun = nullptr;
        EXPECT_NE(err_.str().find("--resume"), std::string::npos) << err_.str();
        ExpectWholeRuns(Read(file), Reference());
        EXPECT_LT(Read(file).size(), Reference().size());
        ASSERT_EQ(Run(Join(kSweep, {"--resume", "--out", file})), 0) << err_.str();
        EXPECT_EQ(Read(file), Reference());
    }
}

// A real SIGTERM to a sweeping process: it ends with status 143 after the run in hand. With the
// results on standard output it does not advise --resume, which cannot continue it.
TEST_F(Sweep, EndsOnSigtermWithWholeRuns) {
    const std::size_t twoRuns = RunStarts(Reference())[2];
    for (const bool standardOutput : {false, true}) {
        const fs::path file = File(standardOutput ? "stdout.csv" : "signalled.csv");
        const fs::path messages = File("messages");
        const pid_t pid =
            StartToy(Join(kSweep, {"--jobs", "1", "--out", standardOutput ? "-" : file.string()}),
                     {"TOY_PAUSE_AT=2"}, {.file = standardOutput ? file.string() : "/dev/null"},
                     {.file = messages.string()});
        ASSERT_GT(pid, 0);
        // Run 2 waits for the signal once runs 0 and 1 are written.
        EXPECT_TRUE(WaitForSize(file, twoRuns));
        ::kill(pid, SIGTERM);
        EXPECT_EQ(WaitFor(pid), 143);
        EXPECT_EQ(Read(file), Reference().substr(0, RunStarts(Reference())[3]));
        const std::string said = Read(messages);
        EXPECT_NE(said.find("stopped by SIGTERM"), std::string::npos) << said;
        EXPECT_EQ(said.find("--resume") == std::string::npos, standardOutput) << said;
        EXPECT_EQ(said.find("standard output") != std::string::npos, standardOutput) << said;
    }
}

// A second process on a file that a sweep is writing (a Slurm task resubmitted while the old
// one runs) is refused at once, and the file is then finished as if it had not been there.
TEST_F(Sweep, SecondProcessOnTheFileIsRefused) {
    const fs::path file = File("shared.csv");
    const pid_t first =
        StartToy(Join(kSweep, {"--jobs", "1", "--resume", "--out", file}), {"TOY_PAUSE_AT=2"});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitForSize(file, RunStarts(Reference())[2]));
    for (const Args& second :
         {Join(kSweep, {"--resume", "--out", file}), Join(kSweep, {"--out", file})}) {
        EXPECT_EQ(Run(second), 2);
        EXPECT_EQ(err_.str(), "toy: '" + file.string() + "' is being written by another process\n");
    }
    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitFor(first), 143);
    ASSERT_EQ(Run(Join(kSweep, {"--resume", "--out", file})), 0) << err_.str();
    EXPECT_EQ(Read(file), Reference());
}

// With standard error (or output) closed, the sweep's file still holds only the sweep: the
// messages do not land in it.
TEST_F(Sweep, ClosedStandardDescriptorsStayOutOfTheFile) {
    for (const bool closeOut : {false, true}) {
        const fs::path file = File(closeOut ? "no-stdout.csv" : "no-stderr.csv");
        const pid_t pid =
            StartToy(Join(kSweep, {"--out", file}), {}, {.closed = closeOut}, {.closed = true});
        ASSERT_GT(pid, 0);
        EXPECT_EQ(WaitFor(pid), 0);
        EXPECT_EQ(Read(file), Reference());
    }
}

// A write that fails (here: a file size limit) stops the sweep with status 1, and the file
// keeps whole runs, which --resume then completes.
TEST_F(Sweep, AFailedWriteKeepsWholeRuns) {
    const fs::path file = File("limited.csv");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = RunStarts(Reference())[5] + 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int status = Run(Join(kSweep, {"--jobs", "2", "--out", file}));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(status, 1);
    EXPECT_NE(err_.str().find("failed at run 5"), std::string::npos) << err_.str();
    EXPECT_EQ(Read(file), Reference().substr(0, RunStarts(Reference())[5]));
    ASSERT_EQ(Run(Join(kSweep, {"--resume", "--out", file})), 0) << err_.str();
    EXPECT_EQ(Read(file), Reference());
}

/// Shard files of the reference sweep, `shards` of them.
std::vector<std::string> MakeShards(Sweep& sweep, const fs::path& dir, int shards,
                                    const std::function<int(const Args&)>& run) {
    std::vector<std::string> files;
    for (int k = 0; k < shards; ++k) {
        files.push_back(dir / ("shard-" + std::to_string(k) + "-of-" + std::to_string(shards)));
        if (!fs::exists(files.back())) {
            EXPECT_EQ(run(Join(kSweep, {"--shard", std::to_string(k) + "/" + std::to_string(shards),
                                        "--out", files.back()})),
                      0);
        }
    }
    (void)sweep;
    return files;
}

// A merge whose writing fails (a file size limit) or is stopped (SIGTERM) leaves nothing under
// --out, nor beside it, and can simply be run again.
TEST_F(Sweep, FailedOrStoppedMergeLeavesNothingAndCanBeRunAgain) {
    const auto shards = MakeShards(*this, dir_, 3, [this](const Args& args) { return Run(args); });
    const fs::path merged = File("merged.csv");
    const Args merge = Join(Join(kSweep, {"--merge"}), Args(shards.begin(), shards.end()));
    const auto nothing = [&] {
        EXPECT_FALSE(fs::exists(merged));
        EXPECT_FALSE(fs::exists(merged.string() + ".partial"));
    };

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = Reference().size() / 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int status = Run(Join(merge, {"--out", merged}));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err_.str().find("failed: File too large; nothing merged"), std::string::npos)
        << err_.str();
    EXPECT_EQ(Lines(err_.str()), 1);
    nothing();

    // Each shard's last run is done again before it is copied: the second waits for the signal
    // while the first shard's rows are written.
    const fs::path messages = File("merge-messages");
    const pid_t pid = StartToy(Join(merge, {"--out", merged}), {"TOY_PAUSE_AT=1"}, {},
                               {.file = messages.string()});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WaitForSize(merged.string() + ".partial", Read(shards[0]).size()));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitFor(pid), 143);
    EXPECT_EQ(Read(messages), "toy: stopped by SIGTERM; nothing merged, run the merge again\n");
    nothing();

    ASSERT_EQ(Run(Join(merge, {"--out", merged})), 0) << err_.str();
    EXPECT_EQ(Read(merged), Reference());
    EXPECT_EQ(Run(Join(merge, {"--out", merged})), 2);
    EXPECT_NE(err_.str().find("exists and is not overwritten"), std::string::npos) << err_.str();
}

struct DamageCase {
    const char* name;
    std::function<std::string(std::string file, const std::vector<std::size_t>& runs)> damage;
    const char* says;  // after "line N: "
    int line;          // counted from run 3's first line; -1: the header's
};

/// `text` with `what` put in at `at`.
std::string Inserted(const std::string& text, std::size_t at, std::string_view what) {
    std::string result;
    result.append(text, 0, at).append(what).append(text, at, std::string::npos);
    return result;
}

/// The number of the line that starts at `at`, from 1.
long LineOf(const std::string& text, std::size_t at) {
    return std::count(text.begin(), text.begin() + static_cast<long>(at), '\n') + 1;
}

class SweepDamagedRow : public Sweep, public ::testing::WithParamInterface<DamageCase> {};

/// The line that starts at `at` and the offset of the line after it.
std::pair<std::string, std::size_t> LineAt(const std::string& text, std::size_t at) {
    const std::size_t end = text.find('\n', at) + 1;
    return {text.substr(at, end - at), end};
}

// A damaged row anywhere, not only in the last run, is refused by a merge and by --resume with
// one line naming the file, the line and what is wrong; --resume leaves the file as it is.
TEST_P(SweepDamagedRow, IsRefusedByMergeAndResume) {
    const DamageCase& c = GetParam();
    const std::string damaged = c.damage(Reference(), RunStarts(Reference()));
    const fs::path file = File("damaged.csv");
    Write(file, damaged);
    const long line = c.line < 0 ? 1 : LineOf(Reference(), RunStarts(Reference())[3]) + c.line;
    std::string where = Quoted(file.string());
    where.append(" line ").append(std::to_string(line)).append(": ");
    EXPECT_EQ(Run(Join(kSweep, {"--merge", file, "--out", File("merged.csv")})), 2);
    EXPECT_NE(err_.str().find(where + c.says), std::string::npos) << err_.str();
    EXPECT_EQ(Lines(err_.str()), 1) << err_.str();
    EXPECT_FALSE(fs::exists(File("merged.csv")));
    EXPECT_EQ(Run(Join(kSweep, {"--resume", "--out", file})), 2);
    EXPECT_NE(err_.str().find(where + c.says), std::string::npos) << err_.str();
    EXPECT_EQ(Lines(err_.str()), 1) << err_.str();
    EXPECT_EQ(Read(file), damaged);
}

// Run 3's rows start on line RunLine(3); the reference has runs of 3 to 8 rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, SweepDamagedRow,
    ::testing::Values(
        DamageCase{"RepeatedRow",
                   [](std::string f, const std::vector<std::size_t>& runs) {
                       const auto [line, end] = LineAt(f, runs[3]);
                       return Inserted(f, end, line);
                   },
                   "step 0 where run 3 has step 1 next: a row missing, repeated or changed", 1},
        DamageCase{"MissingRow",
                   [](std::string f, const std::vector<std::size_t>& runs) {
                       return f.substr(0, runs[3]) + f.substr(LineAt(f, runs[3]).second);
                   },
                   "step 1 where run 3 has step 0 next", 0},
        DamageCase{"ExtraField",
                   [](std::string f, const std::vector<std::size_t>& runs) {
                       return Inserted(f, LineAt(f, runs[3]).second - 1, ",9");
                   },
                   "it has 11 fields where the header has 10", 0},
        DamageCase{"CarriageReturn",
                   [](std::string f, const std::vector<std::size_t>& runs) {
                       return Inserted(f, runs[3] + 3, "\r");
                   },
                   "it holds a carriage return", 0},
        DamageCase{"CrlfLineEnds",
                   [](std::string f, const std::vector<std::size_t>&) {
                       std::string crlf;
                       for (const char c : f) {
                           if (c == '\n') crlf.push_back('\r');
                           crlf.push_back(c);
                       }
                       return crlf;
                   },
                   "CRLF line ends", -1}),
    [](const ::testing::TestParamInfo<DamageCase>& param) {
        return std::string(param.param.name);
    });

// A changed seed or run number in a run before the last is no row of this sweep.
TEST_F(Sweep, ARowOfAnotherSeedIsRefused) {
    std::string damaged = Reference();
    const std::size_t row = RunStarts(damaged)[3];
    const std::size_t seedAt = damaged.find(',', damaged.find(',', row) + 1) + 1;
    damaged[seedAt] = damaged[seedAt] == '1' ? '2' : '1';
    Write(File("seed.csv"), damaged);
    EXPECT_EQ(Run(Join(kSweep, {"--resume", "--out", File("seed.csv")})), 2);
    EXPECT_NE(err_.str().find("holds another sweep (line " + std::to_string(LineOf(damaged, row)) +
                              " is no row"),
              std::string::npos)
        << err_.str();
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// A thread that cannot be started (no memory for its stack): the sweep carries on with the
// threads it has and says so once; with none it stops with one line and status 1. Never abort.
TEST_F(Sweep, ThreadsThatCannotStartAreDoneWithout) {
    const fs::path some = File("some-threads.csv"), messages = File("messages");
    pid_t pid =
        StartToy(Join(kSweep, {"--jobs", "64", "--out", some}),
                 {"TOY_ADDRESS_ROOM=" + std::to_string(48 << 20)}, {}, {.file = messages.string()});
    EXPECT_EQ(WaitFor(pid), 0) << Read(messages);
    EXPECT_NE(Read(messages).find("could start only "), std::string::npos) << Read(messages);
    EXPECT_EQ(Read(some), Reference());

    const fs::path none = File("no-threads.csv");
    pid =
        StartToy(Join(kSweep, {"--jobs", "4", "--out", none}),
                 {"TOY_ADDRESS_ROOM=" + std::to_string(1 << 20)}, {}, {.file = messages.string()});
    EXPECT_EQ(WaitFor(pid), 1) << Read(messages);
    EXPECT_NE(Read(messages).find("cannot start a thread for the runs"), std::string::npos)
        << Read(messages);
    EXPECT_EQ(Lines(Read(messages)), 1) << Read(messages);
}
#endif

// A run whose rows do not fit the program's columns stops the sweep with one line, before a
// row of it reaches the file: a file's rows always have the header's fields.
TEST_F(Sweep, ARunWhoseRowsDoNotFitTheColumnsStopsTheSweep) {
    class WiderColumns : public testing::ToyAdapter {
      public:
        TableSchema StatsColumns() const override {
            TableSchema columns = ToyAdapter::StatsColumns();
            columns.Add("extra", ColumnKind::kInteger);
            return columns;
        }
    };
    const WiderColumns wider;
    std::ostringstream out;
    const fs::path file = File("wider.csv");
    EXPECT_EQ(RunSweepCommand(wider, Join(kSweep, {"--jobs", "1", "--out", file}), out, err_), 1);
    EXPECT_NE(err_.str().find("toy: run 0: run 0 gave a row of 3 values where the table has 4 "
                              "columns; "),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(Read(file), "run,replicate,seed,shape,noisy,steps,rate,step,value,label,extra\n");
}

struct BadCase {
    Args args;
    const char* says;
};

class SweepBadInput : public Sweep, public ::testing::WithParamInterface<BadCase> {};

// Bad input: one line naming the fault, status 2, no file written and an existing one untouched.
TEST_P(SweepBadInput, SaysSoAndTouchesNothing) {
    const std::string kept = Reference();
    const fs::path existing = File("reference.csv");
    const fs::path fresh = File("fresh.csv");
    Args args = GetParam().args;
    for (auto& arg : args) {
        if (arg == "EXISTING") arg = existing;
        if (arg == "FRESH") arg = fresh;
    }
    EXPECT_EQ(Run(args), 2);
    EXPECT_NE(err_.str().find(GetParam().says), std::string::npos) << err_.str();
    EXPECT_EQ(Lines(err_.str()), 1) << err_.str();
    EXPECT_LE(err_.str().size(), 1001u);
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(Read(existing), kept);
}

const Args kSame = kSweep;

/// `args` without `option` and its value.
Args Without(Args args, const std::string& option) {
    const auto at = std::find(args.begin(), args.end(), option);
    if (at != args.end()) args.erase(at, at + 2);
    return args;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SweepBadInput,
    ::testing::Values(
        BadCase{{"--vary", "size=1,2", "--out", "FRESH"}, "there is no parameter 'size'"},
        BadCase{{"--vary", "steps=5,0", "--out", "FRESH"}, "--vary steps: '0' is not allowed"},
        BadCase{{"--vary", "rate=0.5,1.5", "--out", "FRESH"}, "a number from 0 to 1"},
        BadCase{{"--vary", "shape=", "--out", "FRESH"}, "the list of values is empty"},
        BadCase{{"--vary", "shape=hex,,ring", "--out", "FRESH"}, "an empty value"},
        BadCase{{"--vary", "noisy=off", "--vary", "noisy=on", "--out", "FRESH"}, "given twice"},
        BadCase{{"--steps", "5", "--vary", "steps=1,2", "--out", "FRESH"}, "fixed and varied"},
        BadCase{{"--steps", "100001", "--out", "FRESH"}, "--steps: '100001' is not allowed"},
        BadCase{{"--size", "3", "--out", "FRESH"}, "unknown option '--size'"},
        BadCase{{"--replicates", "0", "--out", "FRESH"}, "a positive whole number"},
        BadCase{{"--seed", "1", "--shard", "3/3", "--out", "FRESH"}, "must be below N = 3"},
        BadCase{{"--seed", "1", "--shard", "1", "--out", "FRESH"}, "write it K/N"},
        BadCase{{"--shard", "0/2", "--out", "FRESH"}, "--shard needs --seed"},
        BadCase{{"--resume", "--out", "EXISTING"}, "--resume needs --seed"},
        BadCase{{"--seed", "1"}, "--out FILE is required"},
        BadCase{{"--seed", "1", "extra", "--out", "FRESH"}, "unexpected argument 'extra'"},
        BadCase{Join(kSame, {"--out", "EXISTING"}), "exists; continue it with --resume"},
        BadCase{Join(Join(Without(kSame, "--seed"), {"--seed", "43"}),
                     {"--resume", "--out", "EXISTING"}),
                "holds another sweep (line 2"},
        BadCase{Join(Join(Without(kSame, "--rate"), {"--rate", "0.3"}),
                     {"--resume", "--out", "EXISTING"}),
                "holds another sweep (line 2"},
        BadCase{Join(Join(kSame, {"--shard", "1/2"}), {"--resume", "--out", "EXISTING"}),
                "holds another sweep (line 2"},
        BadCase{{"--vary", "shape=hex", "--seed", "42", "--resume", "--out", "EXISTING"},
                "holds another sweep (line 2"},
        BadCase{{"--seed", "42", "--merge", "--out", "FRESH"}, "needs the shards' files"},
        // What is typed shows on one line of bounded length.
        BadCase{{"--seed", "1", "--out", "--dry-run"},
                "--out: expected a file name, not the option '--dry-run'"},
        BadCase{{"--vary", "sha\npe=1", "--out", "FRESH"}, "there is no parameter 'sha\\npe'"},
        BadCase{{"--steps", std::string(120000, '9'), "--out", "FRESH"}, "(120000 characters)"},
        BadCase{{"--vary", "shape=" + std::string(120000, 'x'), "--out", "FRESH"},
                "(120000 characters)"},
        BadCase{{"--out", "FRESH", "--seed", "1", "--out", "FRESH"}, "--out is given twice"},
        BadCase{{"--jobs", "2", "--jobs", "3", "--out", "FRESH"}, "--jobs is given twice"},
        BadCase{{"--seed=", "--out", "FRESH"}, "--seed needs a value"},
        BadCase{{"--help", "--dry-run", "--out", "FRESH"}, "give one of them"},
        BadCase{{"--seed", "1", "--shard-list", "FRESH", "--out", "EXISTING"},
                "--shard-list goes with --merge"},
        BadCase{Join(kSame, {"--merge", "EXISTING", "--shard-list", "EXISTING", "--out", "FRESH"}),
                "the shards' files or --shard-list, not both"}));

struct MergeFault {
    const char* name;
    std::function<std::vector<std::string>(const std::vector<std::string>& shards,
                                           const fs::path& dir)>
        files;  // the files given, from the three shards' files
    const char* says;
};

class SweepMergeFault : public Sweep, public ::testing::WithParamInterface<MergeFault> {};

// Each fault of a merge's shards is named for what it is, in one line, and nothing is merged.
TEST_P(SweepMergeFault, IsNamed) {
    const auto shards = MakeShards(*this, dir_, 3, [this](const Args& args) { return Run(args); });
    std::vector<std::string> files = GetParam().files(shards, dir_);
    const fs::path merged = File("merged.csv");
    EXPECT_EQ(Run(Join(Join(Join(kSweep, {"--merge"}), files), {"--out", merged})), 2);
    EXPECT_NE(err_.str().find(GetParam().says), std::string::npos) << err_.str();
    EXPECT_EQ(Lines(err_.str()), 1) << err_.str();
    EXPECT_FALSE(fs::exists(merged));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SweepMergeFault,
    ::testing::Values(
        MergeFault{"Directory",
                   [](const auto& shards, const fs::path& dir) {
                       return std::vector<std::string>{shards[0], dir, shards[2]};
                   },
                   "shard 1 of 3: '"},
        MergeFault{"Fifo",
                   [](const auto& shards, const fs::path& dir) {
                       const std::string fifo = dir / "fifo";
                       ::mkfifo(fifo.c_str(), 0600);
                       return std::vector<std::string>{shards[0], shards[1], fifo};
                   },
                   "is not a regular file (a FIFO)"},
        MergeFault{"Crlf",
                   [](const auto& shards, const fs::path& dir) {
                       std::string crlf;
                       for (const char c : Read(shards[1])) {
                           if (c == '\n') crlf.push_back('\r');
                           crlf.push_back(c);
                       }
                       Write(dir / "crlf", crlf);
                       return std::vector<std::string>{shards[0], dir / "crlf", shards[2]};
                   },
                   "line 1: CRLF line ends"},
        MergeFault{"LastMissing",
                   [](const auto& shards, const fs::path&) {
                       return std::vector<std::string>{shards[0], shards[1]};
                   },
                   "shard 2 of 3 (runs 16 to 23) is missing"},
        MergeFault{"MiddleMissing",
                   [](const auto& shards, const fs::path&) {
                       return std::vector<std::string>{shards[0], shards[2]};
                   },
                   "shard 1 of 3 (runs 8 to 15) is missing"},
        MergeFault{"OutOfOrder",
                   [](const auto& shards, const fs::path&) {
                       return std::vector<std::string>{shards[0], shards[2], shards[1]};
                   },
                   "shard 1 of 3 ('"}),
    [](const ::testing::TestParamInfo<MergeFault>& param) {
        return std::string(param.param.name);
    });

// A merge to standard output names it so when writing fails.
TEST_F(Sweep, MergeNamesStandardOutput) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const auto shards = MakeShards(*this, dir_, 2, [this](const Args& args) { return Run(args); });
    const fs::path messages = File("messages");
    const pid_t pid =
        StartToy(Join(Join(kSweep, {"--merge"}), {shards[0], shards[1], "--out", "-"}), {},
                 {.file = "/dev/full"}, {.file = messages.string()});
    EXPECT_EQ(WaitFor(pid), 1);
    EXPECT_EQ(Read(messages), "toy: writing standard output failed: No space left on device\n");
}

// A real SIGHUP (a terminal or SSH session closed) ends a sweep as SIGTERM does: after the run in
// hand, status 129, the file at its last whole run, its record "interrupted"; --resume finishes it.
TEST_F(Sweep, EndsOnSighupAsOnSigterm) {
    const fs::path file = File("hung-up.csv"), messages = File("messages");
    const pid_t pid = StartToy(Join(kSweep, {"--jobs", "1", "--out", file}), {"TOY_PAUSE_AT=2"}, {},
                               {.file = messages.string()});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WaitForSize(file, RunStarts(Reference())[2]));
    ::kill(pid, SIGHUP);
    EXPECT_EQ(WaitFor(pid), 128 + SIGHUP) << Read(messages);
    EXPECT_EQ(Read(file), Reference().substr(0, RunStarts(Reference())[3]));
    EXPECT_NE(Read(messages).find("stopped by SIGHUP"), std::string::npos) << Read(messages);
    std::string error;
    const auto record = ReadRecord(file.string() + ".json", error);
    ASSERT_TRUE(record) << error;
    EXPECT_FALSE(record->complete);
    EXPECT_EQ(record->runs, 3u);
    ASSERT_EQ(Run(Join(kSweep, {"--resume", "--out", file})), 0) << err_.str();
    EXPECT_EQ(Read(file), Reference());
}

struct ShortShardCase {
    const char* name;
    std::vector<bool> cut;  // per shard of 2: cut to its first run
    bool records;           // the shards keep their records
    std::string_view says;
};

constexpr std::string_view kFirstShort =
    "is short: it ends with run 0; the shard's block is runs 0 to 11";
constexpr std::string_view kSecondShort =
    "is short: it ends with run 12; the shard's block is runs 12 to 23";

class SweepShortShard : public Sweep, public ::testing::WithParamInterface<ShortShardCase> {};

// A shard cut short is named as the short shard it is, with or without its record: not taken
// for a whole shard of a sweep cut into more shards than files.
TEST_P(SweepShortShard, IsNamedAsShort) {
    const ShortShardCase& c = GetParam();
    const auto shards = MakeShards(*this, dir_, 2, [this](const Args& args) { return Run(args); });
    for (std::size_t k = 0; k < shards.size(); ++k) {
        const std::string text = Read(shards[k]);
        if (c.cut[k]) Write(shards[k], text.substr(0, RunStarts(text)[1]));
        if (!c.records) fs::remove(shards[k] + ".json");
    }
    EXPECT_EQ(Run(Join(kSweep, {"--merge", shards[0], shards[1], "--out", File("m.csv")})), 2);
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
    EXPECT_EQ(Lines(err_.str()), 1) << err_.str();
    EXPECT_FALSE(fs::exists(File("m.csv")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SweepShortShard,
    ::testing::Values(ShortShardCase{"BothCut", {true, true}, true, kFirstShort},
                      ShortShardCase{"BothCutWithoutRecords", {true, true}, false, kFirstShort},
                      ShortShardCase{"FirstCut", {true, false}, true, kFirstShort},
                      ShortShardCase{"FirstCutWithoutRecords", {true, false}, false, kFirstShort},
                      ShortShardCase{"SecondCut", {false, true}, true, kSecondShort},
                      ShortShardCase{
                          "SecondCutWithoutRecords", {false, true}, false, kSecondShort}),
    [](const ::testing::TestParamInfo<ShortShardCase>& param) {
        return std::string(param.param.name);
    });

struct RecordFault {
    const char* name;
    std::function<void(Record&)> edit;  // the record's fields, written back as they are
    const char* says;
};

/// Writes `record` beside `data` as it is, its SHA-256 too.
void WriteAsItIs(const std::string& data, const Record& record) {
    Write(data + ".json", RecordJson(record));
}

Record RecordOf(const std::string& data) {
    std::string error;
    auto record = ReadRecord(data + ".json", error);
    EXPECT_TRUE(record) << error;
    return record ? *record : Record{};
}

class SweepRecordFault : public Sweep, public ::testing::WithParamInterface<RecordFault> {};

// A merge holds every shard against its record, and a resume its file: a record of another
// program, version or sweep, or that does not vouch for its shard, is one line and status 2,
// with nothing merged and the file to resume left as it is (and no "resuming" said).
TEST_P(SweepRecordFault, IsRefusedByMergeAndResume) {
    const auto shards = MakeShards(*this, dir_, 3, [this](const Args& args) { return Run(args); });
    Record record = RecordOf(shards[1]);
    GetParam().edit(record);
    WriteAsItIs(shards[1], record);
    EXPECT_EQ(Run(Join(Join(kSweep, {"--merge"}),
                       {shards[0], shards[1], shards[2], "--out", File("merged.csv")})),
              2);
    EXPECT_NE(err_.str().find(GetParam().says), std::string::npos) << err_.str();
    EXPECT_EQ(Lines(err_.str()), 1) << err_.str();
    EXPECT_FALSE(fs::exists(File("merged.csv")));

    if (std::string_view(GetParam().name).starts_with("Shard")) return;  // a merge's concern
    const std::string cut = Reference().substr(0, RunStarts(Reference())[5]);
    Write(File("cut.csv"), cut);
    record.sweep->shard.reset();
    record.sweep->runs = kRuns;
    WriteAsItIs(File("cut.csv"), record);
    EXPECT_EQ(Run(Join(kSweep, {"--resume", "--out", File("cut.csv")})), 2);
    EXPECT_NE(err_.str().find(GetParam().says), std::string::npos) << err_.str();
    EXPECT_EQ(Lines(err_.str()), 1) << err_.str();
    EXPECT_EQ(Read(File("cut.csv")), cut);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SweepRecordFault,
    ::testing::Values(RecordFault{"AnotherVersion", [](Record& r) { r.version = "v0.0-old"; },
                                  "was written by toy v0.0-old"},
                      RecordFault{"AnotherProgram", [](Record& r) { r.program = "sortgrid"; },
                                  "is not the record of a toy sweep"},
                      RecordFault{"AnotherSeed", [](Record& r) { r.sweep->seed = 7; },
                                  "holds another sweep by its record"},
                      RecordFault{"AnotherRowPolicy", [](Record& r) { r.rows = "every 5"; },
                                  "its rows kept: every 5, where this sweep has all"},
                      RecordFault{"AnotherParameter",
                                  [](Record& r) { r.parameters.back().second = "0.3"; },
                                  "its rate: 0.3, where this sweep has 0.25"},
                      RecordFault{"ShardOtherBytes",
                                  [](Record& r) { r.sha256[0] = r.sha256[0] == 'a' ? 'b' : 'a'; },
                                  "its SHA-256 differs"},
                      RecordFault{"ShardOfAnotherCount",
                                  [](Record& r) {
                                      r.sweep->shard = {{1, 4}};
                                  },
                                  "not the shards of one sweep"},
                      RecordFault{"ShardOfNoSweep",
                                  [](Record& r) {
                                      r.sweep->shard = {{3, 3}};
                                  },
                                  "names shard 3 of 3, which no sweep has"}),
    [](const ::testing::TestParamInfo<RecordFault>& param) {
        return std::string(param.param.name);
    });

// A shard whose task was killed after its last run keeps the record "interrupted" it started
// with: its rows, each checked and its last run done again, are merged; cut short, it is named
// with the way to finish it.
TEST_F(Sweep, AShardInterruptedAfterItsLastRunIsMerged) {
    const auto shards = MakeShards(*this, dir_, 2, [this](const Args& args) { return Run(args); });
    Record record = RecordOf(shards[1]);
    record.complete = false;
    record.runs = 0;
    record.sha256 = std::string(64, '0');
    WriteAsItIs(shards[1], record);
    const Args merge = Join(kSweep, {"--merge", shards[0], shards[1], "--out"});
    ASSERT_EQ(Run(Join(merge, {File("m.csv")})), 0) << err_.str();
    EXPECT_EQ(Read(File("m.csv")), Reference());
    const std::string text = Read(shards[1]);
    Write(shards[1], text.substr(0, RunStarts(text)[2]));
    EXPECT_EQ(Run(Join(merge, {File("m2.csv")})), 2);
    EXPECT_NE(err_.str().find("is short: it ends with run 13; the shard's block is runs 12 to 23 "
                              "(its record says interrupted; --resume " +
                              shards[1]),
              std::string::npos)
        << err_.str();
}

// A resume says where it resumes once every check has passed, and only when the file has runs.
TEST_F(Sweep, ResumeSaysWhereAfterItsChecks) {
    ASSERT_EQ(Run(Join(kSweep, {"--resume", "--out", File("fresh.csv")})), 0) << err_.str();
    EXPECT_EQ(err_.str().find("resuming"), std::string::npos) << err_.str();
    const std::string whole = Read(File("fresh.csv"));
    Write(File("fresh.csv"), whole.substr(0, whole.find('\n', RunStarts(whole)[5]) + 3));
    ASSERT_EQ(Run(Join(kSweep, {"--resume", "--out", File("fresh.csv")})), 0) << err_.str();
    EXPECT_TRUE(
        err_.str().starts_with("toy: resuming " + File("fresh.csv").string() + " at run 5 of 24\n"))
        << err_.str();
    EXPECT_EQ(Read(File("fresh.csv")), whole);
}

// --out of a merge: a device is written as it is; an existing file is refused before anything is
// read, and replaced with --overwrite; a shard's file or record is never written over.
TEST_F(Sweep, MergeOutFollowsTheOutputRules) {
    const auto shards = MakeShards(*this, dir_, 2, [this](const Args& args) { return Run(args); });
    const Args merge = Join(kSweep, {"--merge", shards[0], shards[1]});
    EXPECT_EQ(Run(Join(merge, {"--out", "/dev/null"})), 0) << err_.str();
    EXPECT_FALSE(fs::exists("/dev/null.json"));
    Write(File("old.csv"), "old\n");
    EXPECT_EQ(Run(Join(merge, {"--out", File("old.csv")})), 2);
    EXPECT_NE(err_.str().find("exists and is not overwritten; give --overwrite"), std::string::npos)
        << err_.str();
    EXPECT_EQ(Read(File("old.csv")), "old\n");
    EXPECT_EQ(Run(Join(merge, {"--out", File("old.csv"), "--overwrite"})), 0) << err_.str();
    EXPECT_EQ(Read(File("old.csv")), Reference());
    for (const std::string& ours : {shards[1], shards[1] + ".json", shards[0].substr(0)}) {
        const std::string before = Read(ours);
        EXPECT_EQ(Run(Join(merge, {"--out", ours, "--overwrite"})), 2) << ours;
        EXPECT_NE(err_.str().find("would write over"), std::string::npos) << err_.str();
        EXPECT_EQ(Read(ours), before);
    }
}

}  // namespace
}  // namespace common::experiment
