// Speed of sortgrid: a whole run without a window, and one search for a vacant cell.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench_support.h"
#include "draw_floor.h"
#include "headless_view.h"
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

}  // namespace
