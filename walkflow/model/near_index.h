#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "world.h"

namespace walkflow {

/// How a walker's side choice finds the walkers near its look point: by scanning every walker,
/// through the grid of NearIndex, or by a pass over the PackedPositions.
enum class NearSearch { Grid, Scan, Packed };

/// The walkers of both crowds, one flag per walker, visited crowd 1 first, then crowd 2, each in
/// number order.
class WalkerSet {
  public:
    static constexpr int kWords = (kMaxCrowdSize + 63) / 64;

    void Add(int crowd, int walker) {
        const auto bit = static_cast<unsigned>(walker - 1);
        words_[static_cast<std::size_t>(crowd - 1)][bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    /// Calls visit(walker) for every walker of `crowd` in the set, in number order.
    template <typename Visit>
    void ForEach(int crowd, Visit&& visit) const {
        const auto& words = words_[static_cast<std::size_t>(crowd - 1)];
        for (int word = 0; word < kWords; ++word) {
            for (std::uint64_t bits = words[static_cast<std::size_t>(word)]; bits != 0;
                 bits &= bits - 1) {
                visit(word * 64 + std::countr_zero(bits) + 1);
            }
        }
    }

  private:
    std::array<std::array<std::uint64_t, kWords>, kCrowds> words_{};
};

/// A uniform grid over the corridor that files every walker still walking under the cell its
/// position falls in, so that the walkers near a point are found among the few cells that meet
/// a box around it instead of among all walkers. Positions outside the grid are filed under the
/// nearest border cell, and a box reaching outside looks there too: clamping is monotonic, so
/// a walker inside the box is always filed in a cell the box meets.
class NearIndex {
  public:
    static constexpr double kCellSize = 32.0;  // a power of two: x / size is exact
    static constexpr double kLeft = -96.0;
    static constexpr double kTop = -192.0;
    static constexpr int kColumns = 20;  // X from -96 to 544
    static constexpr int kRows = 28;     // Y from -192 to 704
    static constexpr int kIds = kCrowds * kMaxCrowdSize;

    /// Files walkers 1..crowdSize of both crowds, leaving out those that have finished.
    template <typename FinishedTable>
    void Build(const World& world, const FinishedTable& finished) {
        heads_.fill(kNone);
        for (int crowd = 1; crowd <= kCrowds; ++crowd) {
            for (int walker = 1; walker <= world.crowdSize; ++walker) {
                const int id = Id(crowd, walker);
                cellOf_[static_cast<std::size_t>(id)] = kNone;
                if (!finished[crowd][walker]) Insert(id, CellAt(world.walkerTable[crowd][walker]));
            }
        }
    }

    /// Refiles walker (crowd, walker) after it moved to `position`.
    void Move(int crowd, int walker, Position position) {
        const int id = Id(crowd, walker);
        const int cell = CellAt(position);
        if (cellOf_[static_cast<std::size_t>(id)] == cell) return;
        Unlink(id);
        Insert(id, cell);
    }

    /// Takes walker (crowd, walker) out of the grid: it has left for good.
    void Remove(int crowd, int walker) { Unlink(Id(crowd, walker)); }

    /// Writes to `ids` (room for every walker) the walkers filed in the cells that meet the
    /// box [left, right] x [top, bottom], in no particular order, and returns their count. A
    /// walker is numbered (crowd - 1) x kMaxCrowdSize + walker - 1.
    int InBox(double left, double right, double top, double bottom, int* ids) const {
        const int firstColumn = Column(left);
        const int lastColumn = Column(right);
        const int lastRow = Row(bottom);
        int count = 0;
        for (int row = Row(top); row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                for (int id = heads_[static_cast<std::size_t>(row * kColumns + column)];
                     id != kNone; id = next_[static_cast<std::size_t>(id)]) {
                    ids[count++] = id;
                }
            }
        }
        return count;
    }

    /// Adds to `near` every walker filed in a cell that meets the square of half-side `reach`
    /// around `point`: every walker within `reach` of it, and a few more.
    void Neighbours(Position point, double reach, WalkerSet& near) const {
        std::array<int, kIds> ids;
        const int count =
            InBox(point.x - reach, point.x + reach, point.y - reach, point.y + reach, ids.data());
        for (int k = 0; k < count; ++k) {
            const int id = ids[static_cast<std::size_t>(k)];
            near.Add(id / kMaxCrowdSize + 1, id % kMaxCrowdSize + 1);
        }
    }

  private:
    static constexpr int kNone = -1;
    static constexpr int kCells = kColumns * kRows;

    static int Id(int crowd, int walker) { return (crowd - 1) * kMaxCrowdSize + walker - 1; }

    // The cell number along one axis, clamped to 0..count - 1 (NaN goes to 0).
    static int Clamped(double offset, int count) {
        const double t = offset / kCellSize;
        if (!(t >= 0.0)) return 0;
        if (t >= count) return count - 1;
        return static_cast<int>(t);
    }
    static int Column(double x) { return Clamped(x - kLeft, kColumns); }
    static int Row(double y) { return Clamped(y - kTop, kRows); }
    static int CellAt(Position position) { return Row(position.y) * kColumns + Column(position.x); }

    void Insert(int id, int cell) {
        const auto i = static_cast<std::size_t>(id);
        const int head = heads_[static_cast<std::size_t>(cell)];
        cellOf_[i] = cell;
        previous_[i] = kNone;
        next_[i] = head;
        if (head != kNone) previous_[static_cast<std::size_t>(head)] = id;
        heads_[static_cast<std::size_t>(cell)] = id;
    }

    void Unlink(int id) {
        const auto i = static_cast<std::size_t>(id);
        const int cell = cellOf_[i];
        if (cell == kNone) return;
        const int previous = previous_[i];
        const int next = next_[i];
        if (previous != kNone) {
            next_[static_cast<std::size_t>(previous)] = next;
        } else {
            heads_[static_cast<std::size_t>(cell)] = next;
        }
        if (next != kNone) previous_[static_cast<std::size_t>(next)] = previous;
        cellOf_[i] = kNone;
    }

    std::array<int, kCells> heads_{};
    std::array<int, kIds> cellOf_{};
    std::array<int, kIds> next_{};
    std::array<int, kIds> previous_{};
};

}  // namespace walkflow
