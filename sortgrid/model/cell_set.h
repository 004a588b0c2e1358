#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sortgrid {

/// A set of cells numbered 0..size - 1, kept as one bit a cell. Besides the bits it keeps the
/// members of the words counted in a Fenwick tree, so that counting the members and finding the
/// k-th of them in number order take a few steps for each doubling of the world, where a pass
/// over the words would take time in proportion to the world's cells.
class CellSet {
  public:
    /// Makes the set hold `cells` cells, every one a member when `full`, none otherwise.
    void Reset(std::size_t cells, bool full) {
        cells_ = cells;
        const std::size_t words = (cells + 63) / 64;
        words_.assign(words, full ? ~std::uint64_t{0} : 0);
        if (full && cells % 64 != 0) words_.back() = (std::uint64_t{1} << (cells % 64)) - 1;
        Recount();
    }

    /// Makes the set hold `cells` cells, those for which member(cell) holds, in one pass (the
    /// counts built once at the end rather than cell by cell).
    template <typename Member>
    void Build(std::size_t cells, Member&& member) {
        cells_ = cells;
        words_.assign((cells + 63) / 64, 0);
        for (std::size_t cell = 0; cell < cells; ++cell)
            if (member(cell)) words_[cell / 64] |= std::uint64_t{1} << (cell % 64);
        Recount();
    }

    std::size_t Cells() const { return cells_; }
    int Count() const { return count_; }

    bool Contains(std::size_t cell) const { return (words_[cell / 64] >> (cell % 64) & 1) != 0; }

    /// Makes `cell` a member or not, as `member` says.
    void Assign(std::size_t cell, bool member) {
        if (Contains(cell) == member) return;
        words_[cell / 64] ^= std::uint64_t{1} << (cell % 64);
        Add(cell / 64, member ? 1 : -1);
    }
    void Insert(std::size_t cell) { Assign(cell, true); }
    void Erase(std::size_t cell) { Assign(cell, false); }

    /// The k-th member (1..Count()) in number order.
    std::size_t Kth(int k) const {
        // Down the tree: the last word whose members before it number fewer than k.
        std::size_t position = 0;
        for (std::size_t step = topStep_; step != 0; step >>= 1) {
            const std::size_t next = position + step;
            if (next < tree_.size() && tree_[next] < k) {
                position = next;
                k -= tree_[next];
            }
        }
        std::uint64_t bits = words_[position];
        for (; k > 1; --k) bits &= bits - 1;
        return position * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    }

    /// Calls visit(cell) for each member, in number order.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (std::size_t word = 0; word < words_.size(); ++word)
            for (std::uint64_t bits = words_[word]; bits != 0; bits &= bits - 1)
                visit(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }

  private:
    // Counts the members of every word afresh and builds the tree over them.
    void Recount() {
        const std::size_t words = words_.size();
        tree_.assign(words + 1, 0);
        count_ = 0;
        for (std::size_t i = 1; i <= words; ++i) {
            const int here = std::popcount(words_[i - 1]);
            count_ += here;
            tree_[i] += here;
            const std::size_t parent = i + (i & (~i + 1));
            if (parent <= words) tree_[parent] += tree_[i];
        }
        topStep_ = words == 0 ? 0 : std::bit_floor(words);
    }

    void Add(std::size_t word, int change) {
        count_ += change;
        for (std::size_t i = word + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += change;
    }

    std::size_t cells_ = 0;
    std::vector<std::uint64_t> words_;
    // tree_[i] (1-based) counts the members of words (i - lowest bit of i) .. i - 1.
    std::vector<std::int32_t> tree_;
    std::size_t topStep_ = 0;
    int count_ = 0;
};

}  // namespace sortgrid
