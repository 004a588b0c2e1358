// Speed of the adjustment simulation: one agent's turn at each DimSize with punishment on and
// off, a whole round, a whole headless 1000-round run, and a run whose log is most of its work
// written to a file as the run goes.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "adjustment.h"
#include "bench_support.h"
#include "core/log_line.h"
#include "domains.h"
#include "draw_floor.h"
#include "headless_run.h"
#include "headless_view.h"
#include "run.h"
#include "world.h"

namespace {

using namespace normgrid;

Choices ChoicesFor(const benchmark::State& state) {
    Choices choices;
    choices.dimSize = kDimSize.window.Value(static_cast<int>(state.range(0)));
    choices.punishment = state.range(1) != 0;
    return choices;
}

void SetDimSizeLabel(benchmark::State& state) {
    state.SetLabel("DimSize " +
                   std::to_string(kDimSize.window.Value(static_cast<int>(state.range(0)))) +
                   (state.range(1) != 0 ? ", punishment" : ", no punishment"));
}

// One turn as the driver gives it: VisitAgent, AdjustAgent and DrawCell, in a shuffled order
// that is kept while the turns go round (the Scores are not cleared between rounds here).
void BM_AgentTurn(benchmark::State& state) {
    common::bench::NullStream discard;
    HeadlessView view(ChoicesFor(state), discard);
    auto world = std::make_unique<World>();
    common::RandomSource random(1);
    RunState run;
    ReadParameters(run, random, view);
    SetUpRun(run, *world, random, view);
    StartRound(run, *world, random, view);
    run.iteration = 0;
    for (auto _ : state) {
        run.iteration = run.iteration == kAgents ? 1 : run.iteration + 1;
        run.currentAgent = run.visitingOrder[run.iteration];
        VisitAgent(run, *world, view);
        AdjustAgent(*world, run, random, view, run.currentRow, run.currentColumn);
        view.DrawCell(run.currentRow, run.currentColumn);
        view.TurnDone();
    }
    benchmark::DoNotOptimize(run.changedCount);
    state.SetItemsProcessed(state.iterations());
    SetDimSizeLabel(state);
}
BENCHMARK(BM_AgentTurn)->ArgsProduct({{2, 1, 0}, {0, 1}})->ArgNames({"dimItem", "pun"});

// A whole round: StartRound (with its 25,000 swaps), 2,500 turns and ReportRound; items are
// turns, so the rate reads as time per turn including the round's own work.
void BM_Round(benchmark::State& state) {
    common::bench::NullStream discard;
    HeadlessView view(ChoicesFor(state), discard);
    auto world = std::make_unique<World>();
    common::RandomSource random(2);
    RunState run;
    ReadParameters(run, random, view);
    SetUpRun(run, *world, random, view);
    for (auto _ : state) {
        StartRound(run, *world, random, view);
        for (run.iteration = 1; run.iteration <= kAgents; ++run.iteration) {
            run.currentAgent = run.visitingOrder[run.iteration];
            VisitAgent(run, *world, view);
            AdjustAgent(*world, run, random, view, run.currentRow, run.currentColumn);
            view.DrawCell(run.currentRow, run.currentColumn);
            view.TurnDone();
        }
        ReportRound(run, *world, view);
    }
    state.SetItemsProcessed(state.iterations() * kAgents);
    SetDimSizeLabel(state);
}
BENCHMARK(BM_Round)->ArgsProduct({{2, 1, 0}, {0, 1}})->ArgNames({"dimItem", "pun"});

// The whole headless run: 1000 rounds at DimSize 10 with punishment and mutation.
void BM_HeadlessRun1000RoundsDimSize10(benchmark::State& state) {
    common::bench::NullStream discard;
    const HeadlessOptions options{
        .choices = {.rounds = 1000, .dimSize = 10, .mutation = true, .punishment = true},
        .outputs = {},
        .movie = {},
        .grid = {}};
    common::RandomSource random;
    std::uint64_t seed = 0;
    for (auto _ : state) {
        random.Pin(++seed);
        RunHeadless(options, random, discard, discard);
    }
}
BENCHMARK(BM_HeadlessRun1000RoundsDimSize10)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same run against its floor, timed in turns within each iteration: run_ms is the run,
// floor_ms its bare draws, ratio the one over the other. The draws: the shuffle's bounded ones
// as a seeded run makes them (tallied), and one Uniform() per strategy position for the
// initial strategies, and per round for the trial variations and the background mutation.
void BM_HeadlessRun1000RoundsDimSize10OverFloor(benchmark::State& state) {
    common::bench::NullStream discard;
    const HeadlessOptions options{
        .choices = {.rounds = 1000, .dimSize = 10, .mutation = true, .punishment = true},
        .outputs = {},
        .movie = {},
        .grid = {}};
    common::RandomSource random;
    constexpr std::uint64_t kRounds = 1000, kDimSize = 10;
    constexpr std::uint64_t kUniforms =
        kAgents * kStrategyPositions + kRounds * kAgents * kDimSize * 2;
    common::bench::TimeRunOverFloor(state, random, kUniforms,
                                    [&] { RunHeadless(options, random, discard, discard); });
}
BENCHMARK(BM_HeadlessRun1000RoundsDimSize10OverFloor)->Unit(benchmark::kMillisecond);

// Worlds at scale: whole rounds (StartRound with its shuffle, every agent's turn, ReportRound)
// on a world of side state.range(0), DimSize 10 with punishment; items are turns, so the rate
// reads as the cost of an agent and round. Compare it across the sides.
void BM_RoundsAtScale(benchmark::State& state) {
    common::bench::NullStream discard;
    Choices choices;
    choices.dimSize = 10;
    choices.punishment = true;
    choices.size = static_cast<int>(state.range(0));
    HeadlessView view(choices, discard);
    auto world = std::make_unique<World>();
    common::RandomSource random(3);
    RunState run;
    ReadParameters(run, random, view);
    SetUpRun(run, *world, random, view);
    const int agents = world->Agents();
    for (auto _ : state) {
        StartRound(run, *world, random, view);
        PlayTurns(run, *world, random, view);
        ReportRound(run, *world, view);
    }
    state.SetItemsProcessed(state.iterations() * agents);
}
BENCHMARK(BM_RoundsAtScale)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same comparison in one run: each iteration times 400 rounds at side 50 and one round at
// side 1000 (a million turns each), by turns, in the thread's CPU time, so that both meet the
// same load of a shared machine. ratio is the cost of a turn at 1000 over its cost at 50;
// shuffle_ratio and turns_ratio split it into the round's start (the shuffle of the visiting
// order) and the rest (the turns and the round's report).
void BM_RoundsScaleRatio(benchmark::State& state) {
    struct Seconds {
        double shuffle = 0.0;
        double turns = 0.0;
    };
    struct Sized {
        Sized(int size, common::bench::NullStream& discard)
            : view(
                  [&] {
                      Choices choices;
                      choices.dimSize = 10;
                      choices.punishment = true;
                      choices.size = size;
                      return choices;
                  }(),
                  discard),
              world(std::make_unique<World>()),
              random(3) {
            ReadParameters(run, random, view);
            SetUpRun(run, *world, random, view);
        }
        void Rounds(int rounds, Seconds& seconds) {
            for (int round = 0; round < rounds; ++round) {
                const double start = common::bench::ThreadCpuSeconds();
                StartRound(run, *world, random, view);
                const double shuffled = common::bench::ThreadCpuSeconds();
                PlayTurns(run, *world, random, view);
                ReportRound(run, *world, view);
                seconds.shuffle += shuffled - start;
                seconds.turns += common::bench::ThreadCpuSeconds() - shuffled;
            }
        }
        HeadlessView view;
        std::unique_ptr<World> world;
        common::RandomSource random;
        RunState run;
    };
    common::bench::NullStream discard;
    Sized small(50, discard), large(1000, discard);
    Seconds smallSeconds, largeSeconds;
    for (auto _ : state) {
        small.Rounds(400, smallSeconds);
        large.Rounds(1, largeSeconds);
    }
    // Both sides play a million turns an iteration.
    const double turns = static_cast<double>(state.iterations()) * 1e6;
    const double smallTotal = smallSeconds.shuffle + smallSeconds.turns;
    const double largeTotal = largeSeconds.shuffle + largeSeconds.turns;
    state.counters["ns_per_turn_50"] = 1e9 * smallTotal / turns;
    state.counters["ns_per_turn_1000"] = 1e9 * largeTotal / turns;
    state.counters["ratio"] = largeTotal / smallTotal;
    state.counters["shuffle_ratio"] = largeSeconds.shuffle / smallSeconds.shuffle;
    state.counters["turns_ratio"] = largeSeconds.turns / smallSeconds.turns;
}
BENCHMARK(BM_RoundsScaleRatio)->Unit(benchmark::kMillisecond)->Iterations(10);

// The visiting orders against each other in one run: each iteration times 40 whole rounds at
// side 50 with the original's swaps and 40 with one uniform shuffle, by turns, in the thread's
// CPU time, other settings the defaults. ratio is swaps over uniform: how much faster a round
// is with the uniform shuffle.
void BM_VisitingOrderRatio(benchmark::State& state) {
    struct Ordered {
        Ordered(common::VisitingOrderKind kind, common::bench::NullStream& discard)
            : view(
                  [&] {
                      Choices choices;
                      choices.visitingOrder = kind;
                      return choices;
                  }(),
                  discard),
              world(std::make_unique<World>()),
              random(4) {
            ReadParameters(run, random, view);
            SetUpRun(run, *world, random, view);
        }
        double Rounds(int rounds) {
            const double start = common::bench::ThreadCpuSeconds();
            for (int round = 0; round < rounds; ++round) {
                StartRound(run, *world, random, view);
                PlayTurns(run, *world, random, view);
                ReportRound(run, *world, view);
            }
            return common::bench::ThreadCpuSeconds() - start;
        }
        HeadlessView view;
        std::unique_ptr<World> world;
        common::RandomSource random;
        RunState run;
    };
    common::bench::NullStream discard;
    Ordered swaps(common::VisitingOrderKind::Swaps, discard);
    Ordered uniform(common::VisitingOrderKind::Uniform, discard);
    double swapsSeconds = 0.0, uniformSeconds = 0.0;
    for (auto _ : state) {
        swapsSeconds += swaps.Rounds(40);
        uniformSeconds += uniform.Rounds(40);
    }
    const double rounds = static_cast<double>(state.iterations()) * 40;
    state.counters["us_per_round_swaps"] = 1e6 * swapsSeconds / rounds;
    state.counters["us_per_round_uniform"] = 1e6 * uniformSeconds / rounds;
    state.counters["ratio"] = swapsSeconds / uniformSeconds;
}
BENCHMARK(BM_VisitingOrderRatio)->Unit(benchmark::kMillisecond)->Iterations(50);

// The domain measures against a round's work in one run, at side 1000 (DimSize 10 with
// punishment, as BM_RoundsAtScale): each iteration times one round and one count of the
// domains, by turns. ratio is the count over the round.
void BM_DomainsOverRound(benchmark::State& state) {
    common::bench::NullStream discard;
    Choices choices;
    choices.dimSize = 10;
    choices.punishment = true;
    choices.size = 1000;
    HeadlessView view(choices, discard);
    auto world = std::make_unique<World>();
    common::RandomSource random(5);
    RunState run;
    ReadParameters(run, random, view);
    SetUpRun(run, *world, random, view);
    DomainCounter counter;
    double roundSeconds = 0.0, domainSeconds = 0.0;
    for (auto _ : state) {
        const double start = common::bench::ThreadCpuSeconds();
        StartRound(run, *world, random, view);
        PlayTurns(run, *world, random, view);
        ReportRound(run, *world, view);
        const double played = common::bench::ThreadCpuSeconds();
        benchmark::DoNotOptimize(counter.Count(*world));
        domainSeconds += common::bench::ThreadCpuSeconds() - played;
        roundSeconds += played - start;
    }
    state.counters["ms_round"] = 1e3 * roundSeconds / static_cast<double>(state.iterations());
    state.counters["ms_domains"] = 1e3 * domainSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = domainSeconds / roundSeconds;
}
BENCHMARK(BM_DomainsOverRound)->Unit(benchmark::kMillisecond)->Iterations(10);

// A run whose log is most of its work: 20,000 rounds of the smallest world (9 agents), three
// log lines a round. The log goes: 0, nowhere; 1, to a file through an ofstream, held in its
// buffer until it is full (as standard output held it); 2, to the file as the run goes, through
// the RunLogBuffer of a headless run. 2 against 1 is what writing the log as it comes costs.
void BM_LoggedRunOfTheSmallestWorld(benchmark::State& state) {
    const HeadlessOptions options{
        .choices = {.rounds = 20000, .size = 3}, .outputs = {}, .movie = {}, .grid = {}};
    std::string path = (std::filesystem::temp_directory_path() / "normgrid_bench_XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    common::bench::NullStream discard;
    common::RandomSource random;
    std::uint64_t seed = 0;
    for (auto _ : state) {
        random.Pin(++seed);
        if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
            state.SkipWithError("truncate");
        if (state.range(0) == 0) {
            RunHeadless(options, random, discard, discard);
        } else if (state.range(0) == 1) {
            std::ofstream log(path, std::ios::trunc);
            RunHeadless(options, random, log, discard);
        } else {
            common::RunLogBuffer buffer(fd);
            std::ostream log(&buffer);
            RunHeadless(options, random, log, discard);
        }
    }
    ::close(fd);
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_LoggedRunOfTheSmallestWorld)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("log")
    ->Unit(benchmark::kMillisecond);

}  // namespace
