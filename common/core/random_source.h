#pragma once

#include <bit>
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
    /// The same draw as Random(n), defined here so that a loop of draws (the shuffle) can
    /// inline it.
    std::uint32_t Bounded(std::uint32_t n) {
        // Lemire's multiply-and-reject: the low part of the product decides when a draw must
        // be repeated, so every value in [0, n) is exactly equally likely.
        auto product = (Next() >> 32) * std::uint64_t{n};
        auto low = static_cast<std::uint32_t>(product);
        if (low < n) [[unlikely]] {
            const std::uint32_t threshold = static_cast<std::uint32_t>(-n) % n;
            while (low < threshold) {
                product = (Next() >> 32) * std::uint64_t{n};
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::uint32_t>(product >> 32);
    }
    /// Uniform real in [0, 1) with 53 random bits.
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    /// The next raw 64 bits. Defined here so that the simulations' inner loops can inline it
    /// and keep the state in registers.
    std::uint64_t Next() {
        const std::uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = std::rotl(state_[3], 45);
        return result;
    }

  private:
    void SeedState(std::uint64_t seed);

    std::uint64_t state_[4] = {};
    std::optional<std::uint64_t> pinnedSeed_;
    std::uint64_t reseeds_ = 0;  // reseeds since the source was pinned
};

/// Seeds that the programs pick themselves stay below 2^53, so that every reader of a record or
/// a table takes them exactly (R, JavaScript and spreadsheets read numbers as doubles).
inline constexpr std::uint64_t kPickedSeedLimit = std::uint64_t{1} << 53;

/// A seed picked from the clock and the system's entropy, below kPickedSeedLimit: the seed of a
/// run started without --seed, which is then the run of --seed with it.
std::uint64_t PickSeed();

/// The seed of run `run` (from 1) of a series whose run 0 took `seed`: the top 53 bits of the
/// (run + 1)-th output of SplitMix64 started at `seed`, as a sweep seeds its runs.
std::uint64_t DerivedSeed(std::uint64_t seed, std::uint64_t run);

/// The seeds of a window's runs, one for each Start. With a seed given (--seed N) the first run
/// takes N, so that it is the run of `--headless --seed N`, and run k after it DerivedSeed(N, k);
/// without one, each run takes a seed of PickSeed.
class RunSeeds {
  public:
    explicit RunSeeds(std::optional<std::uint64_t> given) : given_(given) {}
    /// The seed of the next run.
    std::uint64_t Next();

  private:
    std::optional<std::uint64_t> given_;
    std::uint64_t runs_ = 0;  // seeds given out so far
};

}  // namespace common
