// A whole walkflow run without a window: 500 steps, 200 x 2 walkers, Cycle form (no walker
// ever leaves, so every turn scans all 400 walkers).
#include <benchmark/benchmark.h>

#include <sstream>

#include "headless_view.h"
#include "run.h"
#include "run_state.h"
#include "world.h"

namespace {

void BM_CycleRun500Steps200x2(benchmark::State& state) {
    walkflow::World world;
    walkflow::RunState run;
    std::ostringstream log;
    walkflow::HeadlessView view(
        {.steps = 500, .crowdSize = 200, .crowdForm = walkflow::CrowdForm::Cycle, .pause = false},
        log);
    common::RandomSource random;
    for (auto _ : state) {
        random.Pin(2024);
        log.str("");
        walkflow::RunSimulation(world, random, view, run);
        benchmark::DoNotOptimize(world.walkerTable[1][1]);
    }
}
BENCHMARK(BM_CycleRun500Steps200x2)->Unit(benchmark::kMillisecond);

}  // namespace
