#include "sweep.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "stop_signal.h"
#include "sweep_plan.h"
#include "toy_adapter.h"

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
        {"", "shard 1/3 (" + shards[1] + ") is missing"},
        {middle.substr(0, starts[starts.size() - 2]), "is short: it ends with run 14"},
        {middle.substr(0, lastRowStart), "is short: its last run, 15, is not whole"},
        {middle.substr(0, middle.size() - 3), "is short: its last line is cut"},
        {middle.substr(0, 10), "is short: it ends inside its header"},
        {Read(shards[0]), "holds another sweep"},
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

// A real SIGTERM to a sweeping process: it ends with status 143 after the run in hand.
TEST_F(Sweep, EndsOnSigtermWithWholeRuns) {
    const std::string file = File("signalled.csv");
    const Args args = Join(Join({TOY_PROGRAM, "--sweep"}, kSweep), {"--jobs", "1", "--out", file});
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment{"TOY_PAUSE_AT=2"};
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, TOY_PROGRAM, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Run 2 waits for the signal once runs 0 and 1 are written.
    const std::size_t twoRuns = RunStarts(Reference())[2];
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(fs::exists(file) && fs::file_size(file) >= twoRuns) &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 143);
    EXPECT_EQ(Read(file), Reference().substr(0, RunStarts(Reference())[3]));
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
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(Read(existing), kept);
}

const Args kSame = kSweep;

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
        BadCase{{"--size", "3", "--out", "FRESH"}, "unknown option --size"},
        BadCase{{"--replicates", "0", "--out", "FRESH"}, "a positive whole number"},
        BadCase{{"--seed", "1", "--shard", "3/3", "--out", "FRESH"}, "must be below N = 3"},
        BadCase{{"--seed", "1", "--shard", "1", "--out", "FRESH"}, "write it K/N"},
        BadCase{{"--shard", "0/2", "--out", "FRESH"}, "--shard needs --seed"},
        BadCase{{"--resume", "--out", "EXISTING"}, "--resume needs --seed"},
        BadCase{{"--seed", "1"}, "--out FILE is required"},
        BadCase{{"--seed", "1", "extra", "--out", "FRESH"}, "unexpected argument 'extra'"},
        BadCase{Join(kSame, {"--out", "EXISTING"}), "exists; continue it with --resume"},
        BadCase{Join(Join(kSame, {"--seed", "43"}), {"--resume", "--out", "EXISTING"}),
                "holds another sweep (line 2"},
        BadCase{Join(Join(kSame, {"--rate", "0.3"}), {"--resume", "--out", "EXISTING"}),
                "holds another sweep (line 2"},
        BadCase{Join(Join(kSame, {"--shard", "1/2"}), {"--resume", "--out", "EXISTING"}),
                "holds another sweep (line 2"},
        BadCase{{"--vary", "shape=hex", "--seed", "42", "--resume", "--out", "EXISTING"},
                "holds another sweep (line 2"},
        BadCase{{"--seed", "42", "--merge", "--out", "FRESH"}, "needs the shards' files"}));

}  // namespace
}  // namespace common::experiment
