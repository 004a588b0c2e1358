// A whole walkflow run without a window: 500 steps in the Cycle form (no walker ever leaves),
// at each crowd size, so that the growth from 50 x 2 to 200 x 2 walkers shows.
#include <benchmark/benchmark.h>

#include <sstream>

#include "headless_view.h"
#include "run.h"
#include "run_state.h"
#include "world.h"

namespace {

// Argument: the crowd size item (0: 50 x 2, 1: 100 x 2, 2: 200 x 2).
void BM_CycleRun500Steps(benchmark::State& state) {
    walkflow::World world;
    walkflow::RunState run;
    std::ostringstream log;
    const int crowdSize = static_cast<int>(state.range(0));
    walkflow::HeadlessView view(
        {.steps = 500, .crowdSize = crowdSize, .crowdForm = walkflow::CrowdForm::Cycle, .pause = false},
        log);
    common::RandomSource random;
    for (auto _ : state) {
        random.Pin(2024);
        log.str("");
        walkflow::RunSimulation(world, random, view, run);
        benchmark::DoNotOptimize(world.walkerTable[1][1]);
    }
    state.counters["walkers"] = 2.0 * world.crowdSize;
}
BENCHMARK(BM_CycleRun500Steps)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The same run with the side choice asking the grid of cells instead of scanning every walker
// (the run's set-up and steps as RunSimulation makes them).
void BM_CycleRun500StepsGrid(benchmark::State& state) {
    walkflow::World world;
    walkflow::RunState run;
    std::ostringstream log;
    const int crowdSize = static_cast<int>(state.range(0));
    walkflow::HeadlessView view(
        {.steps = 500, .crowdSize = crowdSize, .crowdForm = walkflow::CrowdForm::Cycle, .pause = false},
        log);
    common::RandomSource random;
    for (auto _ : state) {
        random.Pin(2024);
        log.str("");
        run = walkflow::RunState{};
        run.nearSearch = walkflow::NearSearch::Grid;
        walkflow::Initialize(world, run, random, view);
        walkflow::Walking(world, run, random, view);
        benchmark::DoNotOptimize(world.walkerTable[1][1]);
    }
    state.counters["walkers"] = 2.0 * world.crowdSize;
}
BENCHMARK(BM_CycleRun500StepsGrid)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
