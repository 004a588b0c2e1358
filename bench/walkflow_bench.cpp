// A whole walkflow run without a window: 500 steps in the Cycle form (no walker ever leaves),
// at each crowd size, so that the growth from 50 x 2 to 200 x 2 walkers shows.
#include <benchmark/benchmark.h>

#include <optional>
#include <sstream>

#include "headless_view.h"
#include "run.h"
#include "run_state.h"
#include "world.h"

namespace {

// Argument: walkers per crowd. With `search`, the side choice finds the near walkers that way
// instead of the default (the run's set-up and steps as RunSimulation makes them).
void CycleRun500Steps(benchmark::State& state, std::optional<walkflow::NearSearch> search) {
    walkflow::World world;
    walkflow::RunState run;
    std::ostringstream log;
    const int crowdSize = static_cast<int>(state.range(0));
    walkflow::HeadlessView view({.steps = 500,
                                 .crowdSize = crowdSize,
                                 .crowdForm = walkflow::CrowdForm::Cycle,
                                 .pause = false},
                                log);
    common::RandomSource random;
    for (auto _ : state) {
        random.Pin(2024);
        log.str("");
        if (search) {
            run = walkflow::RunState{};
            run.nearSearch = *search;
            walkflow::Initialize(world, run, random, view);
            walkflow::Walking(world, run, random, view);
        } else {
            walkflow::RunSimulation(world, random, view, run);
        }
        benchmark::DoNotOptimize(world.walkerTable[1][1]);
    }
    state.counters["walkers"] = 2.0 * world.crowdSize;
}

// The default search (RunState::nearSearch).
void BM_CycleRun500Steps(benchmark::State& state) {
    CycleRun500Steps(state, std::nullopt);
}
BENCHMARK(BM_CycleRun500Steps)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Every walker scanned in every turn.
void BM_CycleRun500StepsScan(benchmark::State& state) {
    CycleRun500Steps(state, walkflow::NearSearch::Scan);
}
BENCHMARK(BM_CycleRun500StepsScan)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The grid of cells.
void BM_CycleRun500StepsGrid(benchmark::State& state) {
    CycleRun500Steps(state, walkflow::NearSearch::Grid);
}
BENCHMARK(BM_CycleRun500StepsGrid)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The packed positions.
void BM_CycleRun500StepsPacked(benchmark::State& state) {
    CycleRun500Steps(state, walkflow::NearSearch::Packed);
}
BENCHMARK(BM_CycleRun500StepsPacked)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
