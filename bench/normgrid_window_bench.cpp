// Speed of normgrid in its window: a whole seeded 50-round run at the fastest speed on Qt's
// offscreen platform, against the same run without a window; and the peak memory of the process.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_support.h"
#include "form1.h"
#include "headless_run.h"
#include "window_bench.h"

namespace {

constexpr std::uint64_t kSeed = 1;

// A whole 50-round run with punishment and mutation, started as a click on Start does, the
// Speed slider at its far end; the log is cleared between runs so that each run is the same.
void WindowRun(benchmark::State& state, int dimSize, int rounds) {
    common::RandomSource random(kSeed);
    normgrid::TForm1 form(
        random, {.rounds = rounds, .dimSize = dimSize, .mutation = true, .punishment = true});
    common::bench::TimeWindowRuns(state, form, random, kSeed);
}
void WindowRun50Rounds(benchmark::State& state, int dimSize) {
    WindowRun(state, dimSize, 50);
}
BENCHMARK_CAPTURE(WindowRun50Rounds, dimsize_2, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WindowRun50Rounds, dimsize_10, 10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same run without a window, the run log thrown away.
void HeadlessRun(benchmark::State& state, int dimSize, int rounds) {
    common::bench::NullStream log;
    const normgrid::HeadlessOptions options{
        .choices = {.rounds = rounds, .dimSize = dimSize, .mutation = true, .punishment = true},
        .outputs = {},
        .movie = {},
        .grid = {}};
    common::RandomSource random;
    for (auto _ : state) {
        random.Pin(kSeed);
        normgrid::RunHeadless(options, random, log, log);
    }
}
void HeadlessRun50Rounds(benchmark::State& state, int dimSize) {
    HeadlessRun(state, dimSize, 50);
}
BENCHMARK_CAPTURE(HeadlessRun50Rounds, dimsize_2, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(HeadlessRun50Rounds, dimsize_10, 10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Runs ten times as long: what a round costs in the window beyond its cost without one, with
// the fixed cost of a run (the chart and the log laid out afresh) spread thin.
BENCHMARK_CAPTURE(WindowRun, dimsize_2_500_rounds, 2, 500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(HeadlessRun, dimsize_2_500_rounds, 2, 500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
