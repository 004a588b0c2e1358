#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

#include "core/large_block_allocator.h"

namespace common {

/// A fixed array numbered 1..N, as agents, residents, walkers and positions of a visiting order
/// are numbered in the simulations. Index 0 does not exist.
template <typename T, std::size_t N>
class OneBasedArray {
  public:
    static constexpr int kSize = static_cast<int>(N);

    T& operator[](int i) {
        assert(i >= 1 && i <= kSize);
        return items_[static_cast<std::size_t>(i - 1)];
    }
    const T& operator[](int i) const {
        assert(i >= 1 && i <= kSize);
        return items_[static_cast<std::size_t>(i - 1)];
    }

    /// Entries 1..N as a plain span (entry k at index k - 1).
    std::span<T, N> Span() { return items_; }
    std::span<const T, N> Span() const { return items_; }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void Fill(const T& value) { items_.fill(value); }

  private:
    std::array<T, N> items_{};
};

/// A square grid of Side x Side cells indexed by (row, column), each 1..Side, stored row by
/// row. Both indices wrap around: 0 is Side and Side + 1 is 1.
template <typename T, int Side>
class WrapGrid {
  public:
    static constexpr int kSide = Side;
    static constexpr int kCells = Side * Side;

    /// Brings an index that is at most one step outside 1..Side back into it.
    static constexpr int Wrap(int index) {
        return index < 1 ? index + Side : (index > Side ? index - Side : index);
    }

    T& at(int row, int column) { return cells_[Offset(row, column)]; }
    const T& at(int row, int column) const { return cells_[Offset(row, column)]; }

    /// Where (row, column) lies in the cells row by row: (row - 1) x Side + column - 1.
    static constexpr std::size_t Offset(int row, int column) {
        assert(row >= 1 && row <= Side && column >= 1 && column <= Side);
        return static_cast<std::size_t>((row - 1) * Side + (column - 1));
    }
    /// The cells row by row, (row, column) at Offset(row, column).
    std::span<T, static_cast<std::size_t>(Side* Side)> Span() { return cells_; }
    std::span<const T, static_cast<std::size_t>(Side* Side)> Span() const { return cells_; }

    void Fill(const T& value) { cells_.fill(value); }

    auto begin() { return cells_.begin(); }
    auto end() { return cells_.end(); }
    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }

  private:
    std::array<T, static_cast<std::size_t>(Side* Side)> cells_{};
};

}  // namespace common

namespace common {

/// An array numbered 1..size() whose size is set when a run's world is made (Resize), as the
/// entries of a visiting order or the residents of a world of the chosen size. Index 0 does not
/// exist.
template <typename T>
class OneBasedVector {
  public:
    OneBasedVector() = default;
    explicit OneBasedVector(int size) : items_(static_cast<std::size_t>(size)) {}

    int Size() const { return static_cast<int>(items_.size()); }
    /// Makes the array `size` entries long; entries kept keep their values, new ones are T{}.
    void Resize(int size) { items_.resize(static_cast<std::size_t>(size)); }

    T& operator[](int i) {
        assert(i >= 1 && i <= Size());
        return items_[static_cast<std::size_t>(i - 1)];
    }
    const T& operator[](int i) const {
        assert(i >= 1 && i <= Size());
        return items_[static_cast<std::size_t>(i - 1)];
    }

    /// Entries 1..size() as a plain span (entry k at index k - 1).
    std::span<T> Span() { return items_; }
    std::span<const T> Span() const { return items_; }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void Fill(const T& value) { std::fill(items_.begin(), items_.end(), value); }

  private:
    std::vector<T, LargeBlockAllocator<T>> items_;
};

/// A square grid of side x side cells whose side is set when a run's world is made, indexed by
/// (row, column), each 1..side, stored row by row. Both indices wrap around: 0 is side and
/// side + 1 is 1.
template <typename T>
class SizedWrapGrid {
  public:
    SizedWrapGrid() = default;
    explicit SizedWrapGrid(int side) { Resize(side); }

    int Side() const { return side_; }
    int Cells() const { return side_ * side_; }
    /// Makes the grid side x side, every cell T{}.
    void Resize(int side) {
        side_ = side;
        cells_.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), T{});
    }

    /// Brings an index that is at most one step outside 1..side back into it.
    int Wrap(int index) const {
        return index < 1 ? index + side_ : (index > side_ ? index - side_ : index);
    }

    T& at(int row, int column) { return cells_[Offset(row, column)]; }
    const T& at(int row, int column) const { return cells_[Offset(row, column)]; }

    /// Where (row, column) lies in the cells row by row: (row - 1) x side + column - 1.
    std::size_t Offset(int row, int column) const {
        assert(row >= 1 && row <= side_ && column >= 1 && column <= side_);
        return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(side_) +
               static_cast<std::size_t>(column - 1);
    }
    std::span<T> Span() { return cells_; }
    std::span<const T> Span() const { return cells_; }

    void Fill(const T& value) { std::fill(cells_.begin(), cells_.end(), value); }

    auto begin() { return cells_.begin(); }
    auto end() { return cells_.end(); }
    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }

  private:
    int side_ = 0;
    std::vector<T, LargeBlockAllocator<T>> cells_;
};

}  // namespace common
