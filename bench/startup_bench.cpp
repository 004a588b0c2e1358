// The programs' start-up against a Qt Widgets program's: CPU time (user and system) of `--help`
// and of a one-round (one-step) run without a window, each iteration the program and then the
// floor (qt_floor_main.cpp: its QApplication created on the offscreen platform, and the same
// program ending before it constructs anything), `ratio` the program's CPU over the
// QApplication floor's summed over the run and `ratio_linked` over the linked-only floor's; and
// the peak memory (ru_maxrss) of a default run without a window against the floors'. Each
// program runs in a child process, its output thrown away, measured by wait4.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Args = std::vector<std::string>;

/// What one child cost: CPU seconds (user and system) and its peak resident memory in MB.
struct Cost {
    double cpu = 0;
    double peakMegabytes = 0;
    bool ok = false;
};

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

/// Runs `program` with `args`, its standard output and error to /dev/null, to its end.
Cost Run(const char* program, const Args& args) {
    std::vector<std::string> command{program};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Cost cost;
    if (started != 0) return cost;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return cost;
    cost.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    cost.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return cost;
}

const Args kQtFloor{};
const Args kLinkedFloor{"--construct-nothing"};

/// The program with `args`, then both floors, every iteration.
void StartupOverQtFloor(benchmark::State& state, const char* program, Args args) {
    double cpu = 0, floorCpu = 0, linkedCpu = 0;
    for (auto _ : state) {
        const Cost run = Run(program, args);
        const Cost floor = Run(QT_FLOOR_PROGRAM, kQtFloor);
        const Cost linked = Run(QT_FLOOR_PROGRAM, kLinkedFloor);
        if (!run.ok || !floor.ok || !linked.ok) state.SkipWithError("a program failed");
        cpu += run.cpu;
        floorCpu += floor.cpu;
        linkedCpu += linked.cpu;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpu / iterations * 1e3;
    state.counters["floor_cpu_ms"] = floorCpu / iterations * 1e3;
    state.counters["linked_cpu_ms"] = linkedCpu / iterations * 1e3;
    state.counters["ratio"] = floorCpu > 0 ? cpu / floorCpu : 0;
    state.counters["ratio_linked"] = linkedCpu > 0 ? cpu / linkedCpu : 0;
}

/// The highest peak of the program's default run without a window, and of the floors.
void PeakMemory(benchmark::State& state, const char* program) {
    double peak = 0, floorPeak = 0, linkedPeak = 0;
    for (auto _ : state) {
        const Cost run = Run(program, {"--headless", "--seed", "1"});
        const Cost floor = Run(QT_FLOOR_PROGRAM, kQtFloor);
        const Cost linked = Run(QT_FLOOR_PROGRAM, kLinkedFloor);
        if (!run.ok || !floor.ok || !linked.ok) state.SkipWithError("a program failed");
        peak = std::max(peak, run.peakMegabytes);
        floorPeak = std::max(floorPeak, floor.peakMegabytes);
        linkedPeak = std::max(linkedPeak, linked.peakMegabytes);
    }
    state.counters["peak_MB"] = peak;
    state.counters["floor_peak_MB"] = floorPeak;
    state.counters["linked_peak_MB"] = linkedPeak;
}

#define STARTUP_BENCHMARKS(name, program, oneRound)                             \
    BENCHMARK_CAPTURE(StartupOverQtFloor, name##_help, program, Args{"--help"}) \
        ->Unit(benchmark::kMillisecond)                                         \
        ->UseRealTime();                                                        \
    BENCHMARK_CAPTURE(StartupOverQtFloor, name##_one_round, program,            \
                      Args{"--headless", "--seed", "1", oneRound, "1"})         \
        ->Unit(benchmark::kMillisecond)                                         \
        ->UseRealTime();                                                        \
    BENCHMARK_CAPTURE(PeakMemory, name, program)->Unit(benchmark::kMillisecond)->UseRealTime()
STARTUP_BENCHMARKS(normgrid, NORMGRID_PROGRAM, "--rounds");
STARTUP_BENCHMARKS(sortgrid, SORTGRID_PROGRAM, "--rounds");
STARTUP_BENCHMARKS(walkflow, WALKFLOW_PROGRAM, "--steps");

}  // namespace
