// A whole walkflow run without a window: 500 steps in the Cycle form (no walker ever leaves),
// at each crowd size, so that the growth from 50 x 2 to 200 x 2 walkers shows.
#include <benchmark/benchmark.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "headless_view.h"
#include "measures.h"
#include "run.h"
#include "run_state.h"
#include "tables/measure_table.h"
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

// The field's choices against today's step, at 200 a crowd, 500 steps. Each run counts its
// walker turns (walkers still walking at the end of each step), so that runs whose crowds
// differ in size over time (inflow) compare per turn: ns_per_turn.
struct FieldBench {
    walkflow::WallForm walls = walkflow::WallForm::Drawn;
    walkflow::CrowdForm form = walkflow::CrowdForm::Cycle;
    double inflow = 0.0;
    bool measures = false;  // the measures table, as --stats takes it
    bool field = false;     // and the field's measures (--measures field)
    bool voronoi = false;   // and the Voronoi density (--measures voronoi)
};

void FieldRun(benchmark::State& state, FieldBench bench) {
    walkflow::World world;
    walkflow::RunState run;
    std::ostringstream log;
    walkflow::Choices choices;
    choices.steps = 500;
    choices.crowdSize = 200;
    choices.crowdForm = bench.form;
    choices.pause = false;
    choices.walls = bench.walls;
    choices.inflow = bench.inflow;
    walkflow::HeadlessView view(choices, log);
    std::optional<walkflow::MeasuresRecorder> recorder;
    double turns = 0.0;
    view.OnStepDone([&](const walkflow::RunState& done, const walkflow::World& crowds) {
        if (recorder) benchmark::DoNotOptimize(recorder->Measure(done, crowds));
        if (done.stepCounter == 0) return;
        for (int crowd = 1; crowd <= walkflow::kCrowds; ++crowd) {
            for (int walker = 1; walker <= crowds.crowdSize; ++walker)
                turns += done.finished[crowd][walker] ? 0.0 : 1.0;
        }
    });
    std::vector<std::string> groups;
    if (bench.field) groups.emplace_back(walkflow::kFieldGroup);
    if (bench.voronoi) groups.emplace_back(walkflow::kVoronoiGroup);
    common::ChosenMeasureGroups().Choose(groups);
    common::RandomSource random;
    double iterations = 0.0;
    for (auto _ : state) {
        random.Pin(2024);
        log.str("");
        if (bench.measures) recorder.emplace();
        walkflow::RunSimulation(world, random, view, run);
        benchmark::DoNotOptimize(world.walkerTable[1][1]);
        iterations += 1.0;
    }
    common::ChosenMeasureGroups().Choose({});
    state.counters["turns"] = turns / iterations;
    state.counters["ns_per_turn"] =
        benchmark::Counter(turns * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Field_TodaysStep(benchmark::State& state) {
    FieldRun(state, {});
}
void BM_Field_SolidWalls(benchmark::State& state) {
    FieldRun(state, {.walls = walkflow::WallForm::Solid});
}
// Inflow at 3 walkers a second a crowd (about 140 walkers in the corridor at a time), one-shot
// as its walkers leave, against today's one-shot step per turn.
void BM_Field_OneShot(benchmark::State& state) {
    FieldRun(state, {.form = walkflow::CrowdForm::OneShot});
}
void BM_Field_Inflow(benchmark::State& state) {
    FieldRun(state, {.walls = walkflow::WallForm::Solid, .inflow = 3.0});
}
void BM_Field_Measures(benchmark::State& state) {
    FieldRun(state, {.measures = true});
}
void BM_Field_MeasuresAndField(benchmark::State& state) {
    FieldRun(state, {.measures = true, .field = true});
}
void BM_Field_MeasuresAndVoronoi(benchmark::State& state) {
    FieldRun(state, {.measures = true, .voronoi = true});
}
BENCHMARK(BM_Field_TodaysStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Field_SolidWalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Field_OneShot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Field_Inflow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Field_Measures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Field_MeasuresAndField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Field_MeasuresAndVoronoi)->Unit(benchmark::kMillisecond);

}  // namespace
