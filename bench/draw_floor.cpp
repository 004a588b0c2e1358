#include "draw_floor.h"

namespace common::bench {
namespace {

DrawTally* openTally = nullptr;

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
        for (std::uint64_t i = 0; i < count; ++i) sink += random.Random(bound);
    // Compared, as the rules use them: a sum of the reals would chain the draws through the
    // latency of floating-point additions.
    for (std::uint64_t i = 0; i < uniforms; ++i) sink += random.Uniform() < 0.5 ? 1 : 0;
    return sink;
}

}  // namespace common::bench

// RandomSource::Random as the model calls it, under the linker's --wrap.
extern "C" std::uint32_t __real__ZN6common12RandomSource6RandomEj(common::RandomSource* source,
                                                                  std::uint32_t n);
extern "C" std::uint32_t __wrap__ZN6common12RandomSource6RandomEj(common::RandomSource* source,
                                                                  std::uint32_t n) {
    if (common::bench::openTally != nullptr) ++(*common::bench::openTally)[n];
    return __real__ZN6common12RandomSource6RandomEj(source, n);
}
