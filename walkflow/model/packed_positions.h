#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "world.h"

namespace walkflow {

/// A box in the corridor's frame: left <= x <= right and top <= y <= bottom, in pixels.
struct Box {
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};

/// Every walker's position in 16-bit quarter pixels, crowd by crowd in number order, so that
/// one pass over a few hundred bytes finds the walkers that may lie in a box: every walker
/// inside it, and those within a quarter pixel of its edges. Packing is monotonic (scaled,
/// clamped to +-8191.75 pixels and rounded toward zero), so a position inside a box always
/// packs inside the packed box. Walkers that have finished, and the entries above the crowd
/// size, hold a value no packed box contains, so they are never found.
class PackedPositions {
  public:
    /// Walkers of one crowd as bits: bit (w - 1) % 64 of word (w - 1) / 64 is walker w.
    static constexpr int kWords = (kMaxCrowdSize + 63) / 64;
    using WalkerBits = std::array<std::uint64_t, kWords>;

    /// Packs walkers 1..crowdSize of both crowds, leaving out those that have finished and
    /// the entries up to the end of the last block searched.
    template <typename FinishedTable>
    void Build(const World& world, const FinishedTable& finished) {
        const int entries = (world.crowdSize + kBlock - 1) / kBlock * kBlock;
        for (int crowd = 1; crowd <= kCrowds; ++crowd) {
            for (int walker = 1; walker <= entries; ++walker) {
                if (walker <= world.crowdSize && !finished[crowd][walker]) {
                    Move(crowd, walker, world.walkerTable[crowd][walker]);
                } else {
                    Remove(crowd, walker);
                }
            }
        }
    }

    /// Repacks walker (crowd, walker) after it moved to `position`.
    void Move(int crowd, int walker, Position position) {
        const std::size_t c = Crowd(crowd);
        const std::size_t w = Slot(walker);
        x_[c][w] = Pack(position.x);
        y_[c][w] = Pack(position.y);
    }

    /// Leaves walker (crowd, walker) out of every search: it has left for good.
    void Remove(int crowd, int walker) {
        x_[Crowd(crowd)][Slot(walker)] = kNowhere;
        y_[Crowd(crowd)][Slot(walker)] = kNowhere;
    }

    /// The walkers 1..count of `crowd` whose packed position lies in the packed `box`.
    WalkerBits InBox(int crowd, int count, const Box& box) const {
        const auto& xs = x_[Crowd(crowd)];
        const auto& ys = y_[Crowd(crowd)];
        const std::int16_t left = Pack(box.left);
        const std::int16_t right = Pack(box.right);
        const std::int16_t top = Pack(box.top);
        const std::int16_t bottom = Pack(box.bottom);
        // Sixteen walkers at a time; the entries above the crowd size are never found.
        const auto blocks = static_cast<std::size_t>((count + kBlock - 1) / kBlock);
        WalkerBits found{};
#if defined(__SSE2__)
        // v lies in [low, high] exactly when v - low, wrapped to 16 bits and read unsigned, is
        // at most high - low: the subtraction saturated at zero leaves zero. Every packed
        // value lies above the lowest packed edge or is the mark of no walker, so none wraps
        // into the range.
        if (right < left || bottom < top) return found;
        const __m128i lefts = _mm_set1_epi16(left);
        const __m128i tops = _mm_set1_epi16(top);
        const __m128i widths = _mm_set1_epi16(static_cast<std::int16_t>(right - left));
        const __m128i heights = _mm_set1_epi16(static_cast<std::int16_t>(bottom - top));
        const __m128i zero = _mm_setzero_si128();
        const auto inside = [&](std::size_t first) {
            const __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(&xs[first]));
            const __m128i y = _mm_load_si128(reinterpret_cast<const __m128i*>(&ys[first]));
            const __m128i beyondX = _mm_subs_epu16(_mm_sub_epi16(x, lefts), widths);
            const __m128i beyondY = _mm_subs_epu16(_mm_sub_epi16(y, tops), heights);
            return _mm_cmpeq_epi16(_mm_or_si128(beyondX, beyondY), zero);
        };
        for (std::size_t word = 0; word * kPerWord < blocks; ++word) {
            std::uint64_t bits = 0;
            const std::size_t last = std::min(blocks, (word + 1) * kPerWord);
            for (std::size_t block = word * kPerWord; block < last; ++block) {
                const std::size_t first = block * kBlock;
                const __m128i in = _mm_packs_epi16(inside(first), inside(first + kBlock / 2));
                bits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(in)))
                        << (block % kPerWord * kBlock);
            }
            found[word] = bits;
        }
#else
        for (std::size_t slot = 0; slot < blocks * kBlock; ++slot) {
            const bool inside =
                xs[slot] >= left && xs[slot] <= right && ys[slot] >= top && ys[slot] <= bottom;
            found[slot / 64] |= static_cast<std::uint64_t>(inside) << (slot % 64);
        }
#endif
        return found;
    }

  private:
    static constexpr int kBlock = 16;                     // walkers tested at a time
    static constexpr std::size_t kPerWord = 64 / kBlock;  // blocks per word of walker bits
    static constexpr std::size_t kSlots = kWords * 64;    // whole blocks, all of them readable
    static constexpr double kScale = 4.0;                 // a power of two: scaling is exact
    static constexpr double kLimit = 32767.0;
    static constexpr std::int16_t kNowhere = -32768;  // below every packed value

    static std::size_t Crowd(int crowd) {
        return static_cast<std::size_t>(crowd - 1);
    }
    static std::size_t Slot(int walker) {
        return static_cast<std::size_t>(walker - 1);
    }

    static std::int16_t Pack(double value) {
        double scaled = value * kScale;
        if (!(scaled >= -kLimit)) scaled = -kLimit;  // NaN too
        if (scaled > kLimit) scaled = kLimit;
        return static_cast<std::int16_t>(scaled);
    }

    alignas(16) std::array<std::array<std::int16_t, kSlots>, kCrowds> x_{};
    alignas(16) std::array<std::array<std::int16_t, kSlots>, kCrowds> y_{};
};

}  // namespace walkflow
