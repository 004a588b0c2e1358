// Speed of sweeps: what a run costs in a sweep against the same run done bare, and a sweep on two
// threads against its two halves as two separate one-thread processes at once (the machine's
// limit). For each swept program (for now the toy program of the sweep's tests).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "sweep.h"
#include "sweep_options.h"
#include "sweep_plan.h"
#include "toy_adapter.h"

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

Args With(Args args, const Args& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The sweep's runs done one after another with one runner, nothing written: the bare cost.
void BareRuns(benchmark::State& state, const Subject& subject) {
    std::string error;
    const auto options = experiment::ParseSweepOptions(subject.adapter.Parameters(),
                                                       With(subject.sweep, {"--out", "-"}), error);
    const experiment::SweepPlan plan(subject.adapter.Parameters(), subject.adapter.StatsHeader(),
                                     *options, *options->seed);
    const auto runner = subject.adapter.NewRunner();
    std::string rows;
    for (auto _ : state) {
        for (std::uint64_t run = 0; run < plan.Runs(); ++run) {
            rows.clear();
            runner->Run(experiment::Settings(subject.adapter.Parameters(), plan.Values(run)),
                        plan.Seed(run), rows);
            benchmark::DoNotOptimize(rows.data());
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

}  // namespace
