#include "draw_floor.h"

#include <span>

// RandomSource::Random and ShuffleVisitingOrder themselves, under the linker's --wrap.
extern "C" std::uint32_t __real__ZN6common12RandomSource6RandomEj(common::RandomSource* source,
                                                                  std::uint32_t n);
extern "C" void
__real__ZN6common20ShuffleVisitingOrderESt4spanIiLm18446744073709551615EERNS_12RandomSourceE(
    std::span<std::int32_t> order, common::RandomSource& random);

namespace common::bench {
namespace {

DrawTally* openTally = nullptr;

[[gnu::noinline, gnu::cold]] void Count(std::uint32_t n, std::uint64_t draws = 1) {
    (*openTally)[n] += draws;
}

}  // namespace

void OpenTally(DrawTally& tally) {
    openTally = &tally;
}

void CloseTally() {
    openTally = nullptr;
}

std::uint64_t DrawFloor(const DrawTally& tally, std::uint64_t uniforms, RandomSource& random) {
    std::uint64_t sink = 0;
    for (const auto& [bound, count] : tally)
        for (std::uint64_t i = 0; i < count; ++i) sink += random.Bounded(bound);
    // Compared, as the rules use them: a sum of the reals would chain the draws through the
    // latency of floating-point additions.
    for (std::uint64_t i = 0; i < uniforms; ++i) sink += random.Uniform() < 0.5 ? 1 : 0;
    return sink;
}

}  // namespace common::bench

// RandomSource::Random as the model calls it, under the linker's --wrap.
extern "C" std::uint32_t __wrap__ZN6common12RandomSource6RandomEj(common::RandomSource* source,
                                                                  std::uint32_t n) {
    // Kept to a test and a jump while the tally is closed, so that the runs timed pay next to
    // nothing for it (the floor calls RandomSource::Random past it).
    if (common::bench::openTally != nullptr) [[unlikely]]
        common::bench::Count(n);
    return __real__ZN6common12RandomSource6RandomEj(source, n);
}

// ShuffleVisitingOrder as the model calls it: 10 passes of N swaps, two draws of bound N each.
extern "C" void
__wrap__ZN6common20ShuffleVisitingOrderESt4spanIiLm18446744073709551615EERNS_12RandomSourceE(
    std::span<std::int32_t> order, common::RandomSource& random) {
    if (common::bench::openTally != nullptr) [[unlikely]]
        common::bench::Count(static_cast<std::uint32_t>(order.size()), 2 * 10 * order.size());
    __real__ZN6common20ShuffleVisitingOrderESt4spanIiLm18446744073709551615EERNS_12RandomSourceE(
        order, random);
}
