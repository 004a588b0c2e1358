#pragma once

#include <algorithm>
#include <array>
#include <bit>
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

/// Every walker's position in 16-bit quarter pixels, each crowd's walkers kept in order of
/// their packed Y, so that a search for the walkers that may lie in a box reads only those
/// whose Y lies in the box's range: every walker inside it, and those within a quarter pixel of
/// its edges. Packing is monotonic (scaled, clamped to +-8191.75 pixels and rounded toward
/// zero), so a position inside a box always packs inside the packed box. Walkers that have
/// finished hold a value no packed box contains, so they are never found. A walker moves
/// little in a step, so the order is mended after each move by moving it past its neighbours.
class PackedPositions {
  public:
    /// Walkers of one crowd as bits: bit (w - 1) % 64 of word (w - 1) / 64 is walker w.
    static constexpr int kWords = (kMaxCrowdSize + 63) / 64;
    using WalkerBits = std::array<std::uint64_t, kWords>;

    /// Packs walkers 1..crowdSize of both crowds, leaving out those that have finished.
    template <typename FinishedTable>
    void Build(const World& world, const FinishedTable& finished) {
        count_ = world.crowdSize;
        for (std::size_t c = 0; c < static_cast<std::size_t>(kCrowds); ++c) {
            Crowd& crowd = crowds_[c];
            const int number = static_cast<int>(c) + 1;
            // The order of the last build, when it had as many walkers, is nearly right still.
            if (crowd.size != count_) {
                for (std::size_t slot = 0; slot < kSlots; ++slot) {
                    crowd.who[slot] = static_cast<std::uint8_t>(slot);
                    crowd.x[slot] = kNowhere;
                    crowd.y[slot] = kEnd;
                }
                crowd.size = count_;
            }
            for (std::size_t slot = 0; slot < Size(); ++slot) {
                const int walker = crowd.who[slot] + 1;
                if (finished[number][walker]) {
                    crowd.x[slot] = kNowhere;
                    crowd.y[slot] = kNowhere;
                } else {
                    const Position position = world.walkerTable[number][walker];
                    crowd.x[slot] = Pack(position.x);
                    crowd.y[slot] = Pack(position.y);
                }
            }
            // Insertion sort: a few moves when the order is nearly right.
            for (std::size_t slot = 1; slot < Size(); ++slot) {
                const std::int16_t x = crowd.x[slot];
                const std::int16_t y = crowd.y[slot];
                const std::uint8_t who = crowd.who[slot];
                std::size_t to = slot;
                for (; to > 0 && crowd.y[to - 1] > y; --to) {
                    crowd.x[to] = crowd.x[to - 1];
                    crowd.y[to] = crowd.y[to - 1];
                    crowd.who[to] = crowd.who[to - 1];
                }
                crowd.x[to] = x;
                crowd.y[to] = y;
                crowd.who[to] = who;
            }
            for (std::size_t slot = 0; slot < Size(); ++slot)
                crowd.at[crowd.who[slot]] = static_cast<std::uint8_t>(slot);
            for (std::size_t block = 0; block < kSummary; ++block)
                crowd.firsts[block] = block * kBlock < Size() ? crowd.y[block * kBlock] : kEnd;
        }
    }

    /// Repacks walker (crowd, walker) after it moved to `position`.
    void Move(int crowd, int walker, Position position) {
        Place(crowds_[Index(crowd)], Slot(walker), Pack(position.x), Pack(position.y));
    }

    /// Leaves walker (crowd, walker) out of every search: it has left for good.
    void Remove(int crowd, int walker) {
        Place(crowds_[Index(crowd)], Slot(walker), kNowhere, kNowhere);
    }

    /// The walkers of `crowd` whose packed position lies in the packed `box`.
    WalkerBits InBox(int crowd, const Box& box) const {
        const Crowd& packed = crowds_[Index(crowd)];
        const std::int16_t left = Pack(box.left);
        const std::int16_t right = Pack(box.right);
        const std::int16_t top = Pack(box.top);
        const std::int16_t bottom = Pack(box.bottom);
        WalkerBits found{};
        if (right < left || bottom < top) return found;
        // The blocks of eight slots that may hold walkers from the top to the bottom: the
        // first whose first walker lies at or below the bottom is past them; the last whose
        // first walker lies above the top is the first that may hold one.
        const auto blocks = static_cast<std::size_t>((count_ + kBlock - 1) / kBlock);
        const std::size_t end =
            std::min(blocks, FirstFrom(packed.firsts.data(), static_cast<int>(bottom) + 1));
        const std::size_t from = FirstFrom(packed.firsts.data(), top);
        std::size_t slot = (from == 0 ? 0 : from - 1) * kBlock;
        const std::size_t last = end * kBlock;
#if defined(__SSE2__)
        // Eight walkers at a time; the entries past the crowd are nowhere across. v lies in [low,
        // high] exactly when v - low, wrapped to 16 bits and read unsigned, is at most high - low:
        // the subtraction saturated at zero leaves zero. Every packed value lies above the lowest
        // packed edge or is the mark of no walker, so none wraps into the range.
        const __m128i lefts = _mm_set1_epi16(left);
        const __m128i tops = _mm_set1_epi16(top);
        const __m128i widths = _mm_set1_epi16(static_cast<std::int16_t>(right - left));
        const __m128i heights = _mm_set1_epi16(static_cast<std::int16_t>(bottom - top));
        const __m128i zero = _mm_setzero_si128();
        for (; slot < last; slot += kBlock) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&packed.x[slot]));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&packed.y[slot]));
            const __m128i beyondX = _mm_subs_epu16(_mm_sub_epi16(x, lefts), widths);
            const __m128i beyondY = _mm_subs_epu16(_mm_sub_epi16(y, tops), heights);
            const __m128i in = _mm_cmpeq_epi16(_mm_or_si128(beyondX, beyondY), zero);
            const auto lanes = static_cast<unsigned>(_mm_movemask_epi8(in));
            for (std::size_t lane = 0; lane < kBlock; ++lane) {
                const unsigned bit = packed.who[slot + lane];
                found[bit / 64] |= static_cast<std::uint64_t>((lanes >> (2 * lane)) & 1u)
                                   << (bit % 64);
            }
        }
#else
        for (; slot < std::min(last, Size()); ++slot) {
            const unsigned bit = packed.who[slot];
            const bool inside = packed.x[slot] >= left && packed.x[slot] <= right;
            found[bit / 64] |= static_cast<std::uint64_t>(inside) << (bit % 64);
        }
#endif
        return found;
    }

  private:
    static constexpr std::size_t kBlock = 8;  // walkers tested at a time
    // Every walker and a block past the last, all of them readable.
    static constexpr std::size_t kSlots = static_cast<std::size_t>(kMaxCrowdSize) + kBlock;
    // Room for the first Y of every block, a multiple of 16.
    static constexpr std::size_t kSummary = (kSlots / kBlock + 15) / 16 * 16;
    static constexpr double kScale = 4.0;  // a power of two: scaling is exact
    static constexpr double kLimit = 32767.0;
    static constexpr std::int16_t kNowhere = -32768;  // below every packed value
    static constexpr std::int16_t kEnd = 32767;       // at or below every packed bottom

    // One crowd's walkers in order of packed Y: walker who[s] + 1 lies at (x[s], y[s]), and
    // walker w at slot at[w - 1].
    struct Crowd {
        std::array<std::int16_t, kSlots> x{};
        std::array<std::int16_t, kSlots> y{};
        std::array<std::uint8_t, kSlots> who{};
        std::array<std::uint8_t, kMaxCrowdSize> at{};
        // The Y of the first slot of each block of kBlock slots (kEnd past the crowd).
        std::array<std::int16_t, kSummary> firsts{};
        int size = -1;
    };

    static std::size_t Index(int crowd) {
        return static_cast<std::size_t>(crowd - 1);
    }
    static std::size_t Slot(int walker) {
        return static_cast<std::size_t>(walker - 1);
    }
    std::size_t Size() const {
        return static_cast<std::size_t>(count_);
    }

    // The number of `firsts` (kSummary of them, in order) below `y`.
    static std::size_t FirstFrom(const std::int16_t* firsts, int y) {
        std::uint64_t below = 0;
        if (y > kEnd) return kSummary;
        if (y <= kNowhere) return 0;
#if defined(__SSE2__)
        const __m128i ys = _mm_set1_epi16(static_cast<std::int16_t>(y));
        for (std::size_t k = 0; k < kSummary; k += 16) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&firsts[k]));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&firsts[k + 8]));
            const __m128i less =
                _mm_packs_epi16(_mm_cmpgt_epi16(ys, low), _mm_cmpgt_epi16(ys, high));
            below |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(less)))
                     << k;
        }
#else
        for (std::size_t k = 0; k < kSummary; ++k)
            below |= static_cast<std::uint64_t>(firsts[k] < y) << k;
#endif
        // They are in order, so the ones below come first.
        return static_cast<std::size_t>(std::countr_one(below));
    }

    static std::int16_t Pack(double value) {
        double scaled = value * kScale;
        if (!(scaled >= -kLimit)) scaled = -kLimit;  // NaN too
        if (scaled > kLimit) scaled = kLimit;
        return static_cast<std::int16_t>(scaled);
    }

    // Gives walker number `walker` (from 0) the packed position (x, y) and moves it past its
    // neighbours until the order of Y holds again.
    void Place(Crowd& crowd, std::size_t walker, std::int16_t x, std::int16_t y) {
        const std::size_t was = crowd.at[walker];
        std::size_t slot = was;
        for (; slot > 0 && crowd.y[slot - 1] > y; --slot) {
            crowd.x[slot] = crowd.x[slot - 1];
            crowd.y[slot] = crowd.y[slot - 1];
            crowd.who[slot] = crowd.who[slot - 1];
            crowd.at[crowd.who[slot]] = static_cast<std::uint8_t>(slot);
        }
        for (; slot + 1 < Size() && crowd.y[slot + 1] < y; ++slot) {
            crowd.x[slot] = crowd.x[slot + 1];
            crowd.y[slot] = crowd.y[slot + 1];
            crowd.who[slot] = crowd.who[slot + 1];
            crowd.at[crowd.who[slot]] = static_cast<std::uint8_t>(slot);
        }
        crowd.x[slot] = x;
        crowd.y[slot] = y;
        crowd.who[slot] = static_cast<std::uint8_t>(walker);
        crowd.at[walker] = static_cast<std::uint8_t>(slot);
        const std::size_t high = std::max(was, slot);
        for (std::size_t block = (std::min(was, slot) + kBlock - 1) / kBlock;
             block * kBlock <= high; ++block)
            crowd.firsts[block] = crowd.y[block * kBlock];
    }

    std::array<Crowd, kCrowds> crowds_{};
    int count_ = 0;
};

}  // namespace walkflow
