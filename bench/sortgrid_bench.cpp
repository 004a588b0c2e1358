// Speed of sortgrid: a whole run without a window, and one search for a vacant cell.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench_support.h"
#include "draw_floor.h"
#include "headless_view.h"
#include "measures.h"
#include "relocation.h"
#include "run.h"

namespace {

using sortgrid::kResidents;
using sortgrid::World;

// A whole 200-round run with "LifeTime" checked, the run log thrown away.
void HeadlessRun200Rounds(benchmark::State& state, double minimum) {
    common::bench::NullStream log;
    const auto world = std::make_unique<World>();
    common::RandomSource random(1);
    sortgrid::HeadlessView view({.rounds = 200, .minimum = minimum, .lifeTime = true}, log);
    for (auto _ : state) {
        random.Pin(1);
        sortgrid::RunSimulation(*world, random, view);
    }
}
BENCHMARK_CAPTURE(HeadlessRun200Rounds, minimum_0_25, 0.25)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeadlessRun200Rounds, minimum_0_5, 0.5)->Unit(benchmark::kMillisecond);

// The same run against its floor, timed in turns within each iteration: run_ms is the run,
// floor_ms its bare draws (every bounded draw of a seeded run, tallied by bound: the
// shuffles', one per mover, the fresh lifetimes and the set-up's), ratio the one over the
// other.
void HeadlessRun200RoundsOverFloor(benchmark::State& state, double minimum) {
    common::bench::NullStream log;
    const auto world = std::make_unique<World>();
    common::RandomSource random(1);
    sortgrid::HeadlessView view({.rounds = 200, .minimum = minimum, .lifeTime = true}, log);
    common::bench::TimeRunOverFloor(state, random, 0,
                                    [&] { sortgrid::RunSimulation(*world, random, view); });
}
BENCHMARK_CAPTURE(HeadlessRun200RoundsOverFloor, minimum_0_25, 0.25)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeadlessRun200RoundsOverFloor, minimum_0_5, 0.5)->Unit(benchmark::kMillisecond);

// A world as a run leaves it after 50 rounds.
std::unique_ptr<World> WorldAfterARun(double minimum) {
    common::bench::NullStream log;
    auto world = std::make_unique<World>();
    common::RandomSource random(2);
    sortgrid::HeadlessView view({.rounds = 50, .minimum = minimum}, log);
    sortgrid::RunSimulation(*world, random, view);
    return world;
}

// One FindVacantCell, for each resident in turn.
void FindVacantCell(benchmark::State& state, double minimum) {
    const auto world = WorldAfterARun(minimum);
    common::RandomSource random(3);
    int n = 0;
    for (auto _ : state) {
        n = n % kResidents + 1;
        benchmark::DoNotOptimize(sortgrid::FindVacantCell(*world, n, minimum, random));
    }
}
BENCHMARK_CAPTURE(FindVacantCell, minimum_0_25, 0.25);
BENCHMARK_CAPTURE(FindVacantCell, minimum_0_5, 0.5);

// For comparison: the same search as a plain scan of all 2500 cells, computing the share of
// every vacant one (what FindVacantCell would cost without the world's counted neighbours).
void PlainScan(benchmark::State& state, double minimum) {
    const auto world = WorldAfterARun(minimum);
    sortgrid::CandidateList candidates;
    int n = 0;
    for (auto _ : state) {
        n = n % kResidents + 1;
        const int group = world->Residents()[n].group;
        candidates.clear();
        int count = 0;
        for (int row = 1; row <= sortgrid::kSide; ++row) {
            for (int column = 1; column <= sortgrid::kSide; ++column) {
                if (world->Grid().at(row, column) != 0) continue;
                if (sortgrid::NeighbourShare(*world, row, column, group) < minimum) continue;
                candidates.push_back(
                    {static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(column)});
                ++count;
            }
        }
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(candidates);
    }
}
BENCHMARK_CAPTURE(PlainScan, minimum_0_25, 0.25);
BENCHMARK_CAPTURE(PlainScan, minimum_0_5, 0.5);

// Worlds at scale: the cost of a resident's visit on a world of side state.range(0), over the
// first 15 rounds of a run at Minimum 0.5 with "LifeTime" checked (many discontented movers
// at first, then lifetimes running out from round 11). The placement is not timed. Compare
// the time per visit (per item) across the sides.
void VisitsAtScale(benchmark::State& state) {
    constexpr int kRounds = 15;
    common::bench::NullStream log;
    const auto world = std::make_unique<World>();
    common::RandomSource random(4);
    sortgrid::Choices choices{.rounds = kRounds, .minimum = 0.5, .lifeTime = true};
    choices.size = static_cast<int>(state.range(0));
    sortgrid::HeadlessView view(choices, log);
    std::int64_t visits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sortgrid::RunState run;
        random.Pin(4);
        sortgrid::ReadRounds(run, random, view);
        sortgrid::SetUpRun(run, *world, random, view);
        state.ResumeTiming();
        while (!run.stopFlag) {
            sortgrid::StartRound(run, random, view);
            for (run.iteration = 1; run.iteration <= world->ResidentCount(); ++run.iteration)
                sortgrid::VisitResident(run, *world, random, view);
            sortgrid::ReportRound(run, view);
        }
        visits += std::int64_t{kRounds} * world->ResidentCount();
    }
    state.SetItemsProcessed(visits);
}
BENCHMARK(VisitsAtScale)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same comparison in one run: each iteration times 25 runs at side 200 and one at side
// 1000 (15 rounds each, about 12 million visits either way), by turns, in the thread's CPU
// time, so that both meet the same load of a shared machine; placements are not timed. ratio is
// the cost of a visit at 1000 over its cost at 200.
void VisitsScaleRatio(benchmark::State& state) {
    constexpr int kRounds = 15;
    common::bench::NullStream log;
    const auto world = std::make_unique<World>();
    common::RandomSource random(4);
    // CPU seconds and visits of one run at `size`.
    const auto timedRun = [&](int size, double& seconds, double& visits) {
        sortgrid::Choices choices{.rounds = kRounds, .minimum = 0.5, .lifeTime = true};
        choices.size = size;
        sortgrid::HeadlessView view(choices, log);
        sortgrid::RunState run;
        random.Pin(4);
        sortgrid::ReadRounds(run, random, view);
        sortgrid::SetUpRun(run, *world, random, view);
        const double start = common::bench::ThreadCpuSeconds();
        while (!run.stopFlag) {
            sortgrid::StartRound(run, random, view);
            for (run.iteration = 1; run.iteration <= world->ResidentCount(); ++run.iteration)
                sortgrid::VisitResident(run, *world, random, view);
            sortgrid::ReportRound(run, view);
        }
        seconds += common::bench::ThreadCpuSeconds() - start;
        visits += static_cast<double>(kRounds) * world->ResidentCount();
    };
    double smallSeconds = 0.0, smallVisits = 0.0, largeSeconds = 0.0, largeVisits = 0.0;
    for (auto _ : state) {
        for (int k = 0; k < 25; ++k) timedRun(200, smallSeconds, smallVisits);
        timedRun(1000, largeSeconds, largeVisits);
    }
    state.counters["ns_per_visit_200"] = 1e9 * smallSeconds / smallVisits;
    state.counters["ns_per_visit_1000"] = 1e9 * largeSeconds / largeVisits;
    state.counters["ratio"] = (largeSeconds / largeVisits) / (smallSeconds / smallVisits);
}
BENCHMARK(VisitsScaleRatio)->Unit(benchmark::kMillisecond)->Iterations(3);
// The rules' choices and the field's measures, each against what it is weighed with, timed by
// turns in one run in the thread's CPU time (so that both meet the same load of a shared
// machine). `ratio` is the counter that the performance notes hold to its bound.

// A run positioned after its set-up, for `choices`; the set-up's CPU seconds added to `setUp`.
void SetUp(World& world, common::RandomSource& random, sortgrid::RunState& run,
           sortgrid::RunView& view, double* setUp = nullptr) {
    run = {};
    random.Pin(4);
    sortgrid::ReadRounds(run, random, view);
    const double start = common::bench::ThreadCpuSeconds();
    sortgrid::SetUpRun(run, world, random, view);
    if (setUp != nullptr) *setUp += common::bench::ThreadCpuSeconds() - start;
}

// One round of a set-up run; its CPU seconds added to `seconds`.
void TimedRound(World& world, common::RandomSource& random, sortgrid::RunState& run,
                sortgrid::RunView& view, double& seconds) {
    const double start = common::bench::ThreadCpuSeconds();
    sortgrid::StartRound(run, random, view);
    for (run.iteration = 1; run.iteration <= world.ResidentCount(); ++run.iteration)
        sortgrid::VisitResident(run, world, random, view);
    sortgrid::ReportRound(run, view);
    seconds += common::bench::ThreadCpuSeconds() - start;
}

// A round at size 50 (the original world, Minimum 0.5, "LifeTime" checked, 50 rounds a run)
// with the original's 10 passes of swaps over one with a uniform shuffle: ratio is the swaps'
// cost of a round over the uniform shuffle's.
void UniformShuffleRatio(benchmark::State& state) {
    common::bench::NullStream log;
    const auto world = std::make_unique<World>();
    common::RandomSource random(4);
    double swaps = 0.0, uniform = 0.0;
    for (auto _ : state) {
        for (const auto order :
             {common::VisitingOrderKind::Swaps, common::VisitingOrderKind::Uniform}) {
            sortgrid::Choices choices{.rounds = 50, .minimum = 0.5, .lifeTime = true};
            choices.visitingOrder = order;
            sortgrid::HeadlessView view(choices, log);
            sortgrid::RunState run;
            SetUp(*world, random, run, view);
            double& seconds = order == common::VisitingOrderKind::Swaps ? swaps : uniform;
            while (!run.stopFlag) TimedRound(*world, random, run, view, seconds);
        }
    }
    const double rounds = 50.0 * static_cast<double>(state.iterations());
    state.counters["swaps_us_per_round"] = 1e6 * swaps / rounds;
    state.counters["uniform_us_per_round"] = 1e6 * uniform / rounds;
    state.counters["ratio"] = swaps / uniform;
}
BENCHMARK(UniformShuffleRatio)->Unit(benchmark::kMillisecond)->Iterations(20);

// The set-up of a size-2000 world (4 million cells, 3.2 million residents) over one round of
// it (the defaults otherwise, the round the first): ratio is the set-up's cost in rounds.
void SetUpRatio(benchmark::State& state) {
    common::bench::NullStream log;
    const auto world = std::make_unique<World>();
    common::RandomSource random(4);
    sortgrid::Choices choices{.rounds = 1};
    choices.size = 2000;
    sortgrid::HeadlessView view(choices, log);
    double setUp = 0.0, round = 0.0;
    for (auto _ : state) {
        sortgrid::RunState run;
        SetUp(*world, random, run, view, &setUp);
        TimedRound(*world, random, run, view, round);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["set_up_ms"] = 1e3 * setUp / iterations;
    state.counters["round_ms"] = 1e3 * round / iterations;
    state.counters["ratio"] = setUp / round;
}
BENCHMARK(SetUpRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// The nearest-cell move: a visit at size 1000 with --move-to content-nearest over a visit at
// size 200 with the original's move, both over the first 15 rounds at Minimum 0.5 with
// "LifeTime" checked; ratio is the one's cost over the other's.
void NearestMoveRatio(benchmark::State& state) {
    constexpr int kRounds = 15;
    common::bench::NullStream log;
    const auto world = std::make_unique<World>();
    common::RandomSource random(4);
    const auto timedRun = [&](int size, sortgrid::MoveRule rule, double& seconds, double& visits) {
        sortgrid::Choices choices{.rounds = kRounds, .minimum = 0.5, .lifeTime = true};
        choices.size = size;
        choices.moveTo = rule;
        sortgrid::HeadlessView view(choices, log);
        sortgrid::RunState run;
        SetUp(*world, random, run, view);
        while (!run.stopFlag) TimedRound(*world, random, run, view, seconds);
        visits += static_cast<double>(kRounds) * world->ResidentCount();
    };
    double smallSeconds = 0.0, smallVisits = 0.0, largeSeconds = 0.0, largeVisits = 0.0;
    for (auto _ : state) {
        for (int k = 0; k < 25; ++k)
            timedRun(200, sortgrid::MoveRule::ContentRandom, smallSeconds, smallVisits);
        timedRun(1000, sortgrid::MoveRule::ContentNearest, largeSeconds, largeVisits);
    }
    state.counters["ns_per_visit_200"] = 1e9 * smallSeconds / smallVisits;
    state.counters["ns_per_nearest_visit_1000"] = 1e9 * largeSeconds / largeVisits;
    state.counters["ratio"] = (largeSeconds / largeVisits) / (smallSeconds / smallVisits);
}
BENCHMARK(NearestMoveRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every group of the field's measures taken after each round at size 1000, over that round's
// work (the first 15 rounds at Minimum 0.5 with "LifeTime" checked): ratio is the measures'
// cost per round over a round's.
void MeasuresRatio(benchmark::State& state) {
    constexpr int kRounds = 15;
    common::bench::NullStream log;
    const auto world = std::make_unique<World>();
    common::RandomSource random(4);
    sortgrid::Choices choices{.rounds = kRounds, .minimum = 0.5, .lifeTime = true};
    choices.size = 1000;
    sortgrid::HeadlessView view(choices, log);
    common::ChosenMeasureGroups().Choose({"groups", "indices", "clusters", "settled"});
    sortgrid::MeasuresRecorder recorder;
    double rounds = 0.0, measures = 0.0;
    for (auto _ : state) {
        sortgrid::RunState run;
        SetUp(*world, random, run, view);
        while (!run.stopFlag) {
            TimedRound(*world, random, run, view, rounds);
            const double start = common::bench::ThreadCpuSeconds();
            benchmark::DoNotOptimize(recorder.Measure(run, *world, 0.5, 5));
            measures += common::bench::ThreadCpuSeconds() - start;
        }
    }
    common::ChosenMeasureGroups().Choose({});
    const double taken = kRounds * static_cast<double>(state.iterations());
    state.counters["round_ms"] = 1e3 * rounds / taken;
    state.counters["measures_ms"] = 1e3 * measures / taken;
    state.counters["ratio"] = measures / rounds;
}
BENCHMARK(MeasuresRatio)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
