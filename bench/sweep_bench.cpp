// Speed of sweeps: what a run costs in a sweep against the same run done bare, and a sweep on two
// threads against its two halves as two separate one-thread processes at once (the machine's
// limit). For the toy program of the sweep's tests and for the three programs, on sweeps short
// enough for the whole benchmark to take a couple of minutes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "sweep/sweep.h"
#include "sweep/sweep_options.h"
#include "sweep/sweep_plan.h"
#include "sweep/tests/toy_adapter.h"

namespace normgrid {
std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter();
}  // namespace normgrid
namespace sortgrid {
std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter();
}  // namespace sortgrid
namespace walkflow {
std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter();
}  // namespace walkflow

extern char** environ;

namespace {

namespace experiment = common::experiment;
using Args = std::vector<std::string>;

struct Subject {
    const experiment::Adapter& adapter;
    const char* program;  // its executable, for the two-process comparison
    Args sweep;           // the sweep's options, without --jobs, --shard and --out
};

const Subject& Toy() {
    static const experiment::testing::ToyAdapter adapter;
    static const Subject subject{adapter, TOY_PROGRAM,
                                 Args{"--vary", "shape=square,hex,ring", "--steps", "200",
                                      "--replicates", "4000", "--seed", "1"}};
    return subject;
}

// A program's adapter, made once and kept for the benchmark's lifetime.
const experiment::Adapter& Kept(std::unique_ptr<experiment::Adapter> adapter) {
    return *adapter.release();
}

const Subject& Normgrid() {
    static const Subject subject{
        Kept(normgrid::MakeSweepAdapter()), NORMGRID_PROGRAM,
        Args{"--vary", "pmutation=0.1,0.3", "--rounds", "20", "--replicates", "8", "--seed", "1"}};
    return subject;
}

const Subject& Sortgrid() {
    static const Subject subject{
        Kept(sortgrid::MakeSweepAdapter()), SORTGRID_PROGRAM,
        Args{"--vary", "minimum=0.3,0.6", "--rounds", "20", "--replicates", "40", "--seed", "1"}};
    return subject;
}

const Subject& Walkflow() {
    static const Subject subject{Kept(walkflow::MakeSweepAdapter()), WALKFLOW_PROGRAM,
                                 Args{"--vary", "crowd-size=50,137", "--steps", "100", "--no-pause",
                                      "--replicates", "10", "--seed", "1"}};
    return subject;
}

Args With(Args args, const Args& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The sweep's runs done one after another with one runner, nothing written: the bare cost.
void BareRuns(benchmark::State& state, const Subject& subject) {
    experiment::SweepOptions options;
    std::ostringstream out, err;
    if (experiment::ParseSweepOptions(subject.adapter.Program(), subject.adapter.Parameters(),
                                      With(subject.sweep, {"--out", "-"}), options, out, err)) {
        state.SkipWithError(err.str().c_str());
        return;
    }
    const experiment::SweepPlan plan(subject.adapter.Parameters(), subject.adapter.StatsHeader(),
                                     options, *options.seed);
    const auto runner = subject.adapter.NewRunner();
    common::TableRows rows;
    for (auto _ : state) {
        for (std::uint64_t run = 0; run < plan.Runs(); ++run) {
            rows.Clear();
            runner->Run(experiment::Settings(subject.adapter.Parameters(), plan.Values(run)),
                        plan.Seed(run), rows);
            benchmark::DoNotOptimize(rows.Size());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * plan.Runs()));
}

// The whole sweep in this process on `jobs` threads, the file thrown away.
void Sweep(benchmark::State& state, const Subject& subject) {
    const Args args =
        With(subject.sweep, {"--jobs", std::to_string(state.range(0)), "--out", "/dev/null"});
    std::ostringstream out, err;
    std::uint64_t runs = 0;
    for (auto _ : state) {
        if (experiment::RunSweepCommand(subject.adapter, args, out, err) != 0)
            state.SkipWithError(err.str().c_str());
        runs = std::stoull(err.str().substr(err.str().rfind(" of ") + 4));
        err.str("");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * runs));
    state.counters["peak_MB"] = common::bench::PeakMemoryMegabytes();
}

// The sweep's two halves as two processes of one thread each, at once.
void TwoShardProcesses(benchmark::State& state, const Subject& subject) {
    std::vector<Args> commands;
    for (const char* shard : {"0/2", "1/2"})
        commands.push_back(With(With({subject.program, "--sweep"}, subject.sweep),
                                {"--jobs", "1", "--shard", shard, "--out", "/dev/null"}));
    for (auto _ : state) {
        std::vector<pid_t> pids;
        for (auto& command : commands) {
            std::vector<char*> argv;
            for (auto& arg : command) argv.push_back(arg.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            pid_t pid = 0;
            if (posix_spawn(&pid, subject.program, &actions, nullptr, argv.data(), environ) != 0)
                state.SkipWithError("cannot start the program");
            posix_spawn_file_actions_destroy(&actions);
            pids.push_back(pid);
        }
        for (const pid_t pid : pids) {
            int status = 0;
            waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                state.SkipWithError("a shard failed");
        }
    }
}

BENCHMARK_CAPTURE(BareRuns, toy, Toy())->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Sweep, toy, Toy())->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(TwoShardProcesses, toy, Toy())->Unit(benchmark::kMillisecond)->UseRealTime();

#define PROGRAM_BENCHMARKS(name, subject)                                                       \
    BENCHMARK_CAPTURE(BareRuns, name, subject())->Unit(benchmark::kMillisecond)->UseRealTime(); \
    BENCHMARK_CAPTURE(Sweep, name, subject())                                                   \
        ->Arg(1)                                                                                \
        ->Arg(2)                                                                                \
        ->Unit(benchmark::kMillisecond)                                                         \
        ->UseRealTime();                                                                        \
    BENCHMARK_CAPTURE(TwoShardProcesses, name, subject())                                       \
        ->Unit(benchmark::kMillisecond)                                                         \
        ->UseRealTime()
PROGRAM_BENCHMARKS(normgrid, Normgrid);
PROGRAM_BENCHMARKS(sortgrid, Sortgrid);
PROGRAM_BENCHMARKS(walkflow, Walkflow);

}  // namespace
