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

#include <time.h>

#include <cstdint>
#include <map>

#include "random_source.h"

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

}  // namespace common::bench
