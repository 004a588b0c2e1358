// Speed of walkflow in its window: a whole seeded run at the fastest speed on Qt's offscreen
// platform, against the same run without a window; and the peak memory of the process.
#include <benchmark/benchmark.h>

#include <QCheckBox>

#include <chrono>
#include <sstream>

#include "bench_support.h"
#include "form1.h"
#include "headless_view.h"
#include "run.h"
#include "run_state.h"
#include "window_bench.h"
#include "world.h"

namespace {

constexpr std::uint64_t kSeed = 2024;

using walkflow::Choices;
// No walker ever leaves: the longest run.
constexpr Choices kCycle500Steps200x2{
    .steps = 500, .crowdSize = 200, .crowdForm = walkflow::CrowdForm::Cycle, .pause = false};
// The window's initial choices, "pause" unticked.
constexpr Choices kOneShot100Steps200x2{.pause = false};

// A whole run started as Start starts it, the Speed slider at its far end and "pause" unticked;
// the log is cleared between runs so that each run is the same.
void WindowRun(benchmark::State& state, Choices choices) {
    common::RandomSource random;
    walkflow::TForm1 form(random, choices);
    common::bench::TimeWindowRuns(state, form, random, kSeed);
    state.counters["frames"] = static_cast<double>(form.Pump().Frames());
}
BENCHMARK_CAPTURE(WindowRun, cycle_500_steps_200x2, kCycle500Steps200x2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WindowRun, one_shot_100_steps_200x2, kOneShot100Steps200x2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same run without a window.
void HeadlessRun(benchmark::State& state, Choices choices) {
    walkflow::World world;
    walkflow::RunState run;
    std::ostringstream log;
    walkflow::HeadlessView view(choices, log);
    common::RandomSource random;
    for (auto _ : state) {
        random.Pin(kSeed);
        log.str("");
        walkflow::RunSimulation(world, random, view, run);
        benchmark::DoNotOptimize(world.walkerTable[1][1]);
    }
}
BENCHMARK_CAPTURE(HeadlessRun, cycle_500_steps_200x2, kCycle500Steps200x2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(HeadlessRun, one_shot_100_steps_200x2, kOneShot100Steps200x2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The aim in one run: each iteration makes the run in the window and then the same run without
// it, by turns, so that both meet the same load of a shared machine. ratio is the window's CPU
// time (the whole process's) over the headless run's; wall_ratio the same in wall-clock time.
void WindowOverHeadless(benchmark::State& state, Choices choices) {
    common::RandomSource windowRandom;
    walkflow::TForm1 form(windowRandom, choices);
    common::bench::ShowAtFullSpeed(form);
    walkflow::World world;
    walkflow::RunState run;
    std::ostringstream log;
    walkflow::HeadlessView view(choices, log);
    common::RandomSource random;
    using Clock = std::chrono::steady_clock;
    double windowCpu = 0.0, headlessCpu = 0.0;
    Clock::duration windowWall{}, headlessWall{};
    for (auto _ : state) {
        windowRandom.Pin(kSeed);
        double cpu = common::bench::ProcessCpuSeconds();
        Clock::time_point wall = Clock::now();
        form.StartButton()->click();
        windowWall += Clock::now() - wall;
        windowCpu += common::bench::ProcessCpuSeconds() - cpu;
        common::bench::ClearRunLogs(form);

        random.Pin(kSeed);
        log.str("");
        cpu = common::bench::ProcessCpuSeconds();
        wall = Clock::now();
        walkflow::RunSimulation(world, random, view, run);
        headlessWall += Clock::now() - wall;
        headlessCpu += common::bench::ProcessCpuSeconds() - cpu;
        benchmark::DoNotOptimize(world.walkerTable[1][1]);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["window_ms"] = 1e3 * windowCpu / runs;
    state.counters["headless_ms"] = 1e3 * headlessCpu / runs;
    state.counters["ratio"] = windowCpu / headlessCpu;
    state.counters["wall_ratio"] = std::chrono::duration<double>(windowWall).count() /
                                   std::chrono::duration<double>(headlessWall).count();
}
BENCHMARK_CAPTURE(WindowOverHeadless, cycle_500_steps_200x2, kCycle500Steps200x2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(WindowOverHeadless, one_shot_100_steps_200x2, kOneShot100Steps200x2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

}  // namespace
