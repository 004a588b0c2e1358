#pragma once
// The floor of a run: the bare random draws its rules require, made with the same generator
// (xoshiro256** with Lemire's bounded draw, common::RandomSource) and nothing else.
//
// The bounded draws a run makes are tallied by bound while the tally is open: the benchmark
// programs that include this are linked with --wrap for RandomSource::Random and for
// ShuffleVisitingOrder, so every call of them from the model passes through the tally (one
// predictable branch per call while closed). Uniform() is inlined into the model and cannot be
// tallied this way; its count is fixed by the rules and given by the benchmark. The floor
// makes every draw inline (RandomSource::Bounded, Uniform), the cheapest way to make it.

#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdint>
#include <map>

#include "core/random_source.h"

namespace common::bench {

/// Counts of bounded draws, by bound.
using DrawTally = std::map<std::uint32_t, std::uint64_t>;

/// Opens the tally: later draws are counted into `tally` until CloseTally.
void OpenTally(DrawTally& tally);
void CloseTally();

/// Makes the draws of `tally` (each bound its count of times, in blocks) and `uniforms`
/// Uniform() draws with `random`; returns a value that depends on every draw.
std::uint64_t DrawFloor(const DrawTally& tally, std::uint64_t uniforms, RandomSource& random);

/// CPU time of the calling thread, in seconds.
inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

/// Times `run` (one seeded run on `random`) against its floor, by turns within each iteration,
/// and reports run_ms (the run), floor_ms (its bare draws) and ratio (the one over the other).
/// The run is made once first with the tally open to count its bounded draws; `uniforms` is its
/// count of Uniform() draws. `random` is pinned to 1 before every run.
template <typename Run>
void TimeRunOverFloor(benchmark::State& state, RandomSource& random, std::uint64_t uniforms,
                      Run&& run) {
    DrawTally tally;
    OpenTally(tally);
    random.Pin(1);
    run();
    CloseTally();

    RandomSource floorSource(1);
    double runSeconds = 0.0, floorSeconds = 0.0;
    for (auto _ : state) {
        random.Pin(1);
        const double start = ThreadCpuSeconds();
        run();
        const double middle = ThreadCpuSeconds();
        benchmark::DoNotOptimize(DrawFloor(tally, uniforms, floorSource));
        const double end = ThreadCpuSeconds();
        runSeconds += middle - start;
        floorSeconds += end - middle;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["run_ms"] = 1e3 * runSeconds / iterations;
    state.counters["floor_ms"] = 1e3 * floorSeconds / iterations;
    state.counters["ratio"] = runSeconds / floorSeconds;
}

}  // namespace common::bench
