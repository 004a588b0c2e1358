#include "core/random_source.h"

#include <chrono>
#include <exception>
#include <random>

namespace common {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t ClockSeed() {
    static std::uint64_t calls = 0;  // two reseeds within one clock tick still differ
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    return ticks ^ RotateLeft(++calls, 32);
}

}  // namespace

RandomSource::RandomSource() {
    Reseed();
}

RandomSource::RandomSource(std::uint64_t seed) {
    Pin(seed);
}

void RandomSource::Pin(std::uint64_t seed) {
    pinnedSeed_ = seed;
    reseeds_ = 0;
    SeedState(seed);
}

void RandomSource::Unpin() {
    pinnedSeed_.reset();
}

void RandomSource::Reseed() {
    if (pinnedSeed_) {
        ++reseeds_;
        SeedState(*pinnedSeed_ ^ RotateLeft(reseeds_ * 0xD1B54A32D192ED03ull, 17));
    } else {
        SeedState(ClockSeed());
    }
}

void RandomSource::SeedState(std::uint64_t seed) {
    for (auto& word : state_) word = SplitMix64(seed);
}

std::uint32_t RandomSource::Random(std::uint32_t n) {
    return Bounded(n);
}

std::uint64_t DerivedSeed(std::uint64_t seed, std::uint64_t run) {
    std::uint64_t x = seed + run * 0x9E3779B97F4A7C15ull;  // SplitMix64 adds once more
    return SplitMix64(x) >> 11;
}

std::uint64_t PickSeed() {
    // The clock alone repeats for two programs started in the same tick (a job array).
    std::uint64_t entropy = 0;
    try {
        std::random_device device;
        entropy = (std::uint64_t{device()} << 32) | device();
    } catch (const std::exception&) {  // no entropy source: the clock alone
    }
    return DerivedSeed(ClockSeed() ^ entropy, 1);
}

std::uint64_t RunSeeds::Next() {
    const std::uint64_t run = runs_++;
    if (!given_) return PickSeed();
    return run == 0 ? *given_ : DerivedSeed(*given_, run);
}

}  // namespace common
