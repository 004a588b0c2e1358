#pragma once

#include <cstdint>
#include <optional>

namespace common {

/// The program's one source of random numbers: xoshiro256** seeded through SplitMix64.
///
/// The simulations reseed it "from the clock" at fixed moments of a run. A source pinned to a
/// seed (`Pin`) keeps those reseeds but derives each one from the seed and the number of reseeds
/// so far, so that a pinned run repeats draw for draw.
class RandomSource {
public:
    /// Starts seeded from the clock.
    RandomSource();
    /// Starts pinned to `seed`.
    explicit RandomSource(std::uint64_t seed);

    /// Pins the source to `seed` and restarts it from there.
    void Pin(std::uint64_t seed);
    /// Releases a pin: later reseeds read the clock again.
    void Unpin();
    bool IsPinned() const { return pinnedSeed_.has_value(); }

    /// Restarts the stream: from the time of day, or, when pinned, from the seed and the
    /// number of reseeds made since pinning.
    void Reseed();

    /// Uniform integer in [0, n), without modulo bias. n must be at least 1.
    std::uint32_t Random(std::uint32_t n);
    /// Uniform real in [0, 1) with 53 random bits.
    double Uniform();
    /// The next raw 64 bits.
    std::uint64_t Next();

private:
    void SeedState(std::uint64_t seed);

    std::uint64_t state_[4] = {};
    std::optional<std::uint64_t> pinnedSeed_;
    std::uint64_t reseeds_ = 0;  // reseeds since the source was pinned
};

}  // namespace common
