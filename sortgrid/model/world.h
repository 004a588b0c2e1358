#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "one_based.h"
#include "random_source.h"

namespace sortgrid {

inline constexpr int kSide = 50;  // rows and columns, each numbered 1..50
inline constexpr int kCells = kSide * kSide;
inline constexpr int kResidents = 2000;
inline constexpr int kVacantCells = kCells - kResidents;  // 500 at every moment of a run
inline constexpr int kGroups = 2;                         // groups are numbered 1 and 2
inline constexpr int kNeighbours = 4;
inline constexpr int kLifetimeSpan = 20;  // a fresh lifetime is Random(20) + 11, so 11..30
inline constexpr int kShortestLifetime = 11;

/// One resident: its group, the cell it lives in, and the visits left before it must move even
/// when content.
struct Resident {
    std::uint8_t group = 0;     // 1 or 2, never changed after placement
    std::uint8_t row = 0;       // 1..50
    std::uint8_t column = 0;    // 1..50
    std::uint8_t lifetime = 0;  // 11..30 when set; counted down by the run
};

/// The records of residents 1..2000.
using ResidentTable = common::OneBasedArray<Resident, kResidents>;
/// Who lives where: the resident's number, or 0 for a vacant cell; indexed [row][column].
using ResidentGrid = common::WrapGrid<std::int32_t, kSide>;

/// A cell given as (row, column); row or column 0 stands for no cell.
struct TargetCell {
    std::uint8_t row = 0;
    std::uint8_t column = 0;

    bool IsNone() const { return row == 0 || column == 0; }
    friend bool operator==(const TargetCell&, const TargetCell&) = default;
};

/// Steps from a cell to its neighbours, in the order they are examined: (r, c - 1), (r + 1, c),
/// (r, c + 1), (r - 1, c).
inline constexpr std::array<std::array<int, 2>, kNeighbours> kNeighbourSteps = {
    {{0, -1}, {+1, 0}, {0, +1}, {-1, 0}}};

/// Neighbour k (1..4) of cell (row, column), wrapped around the edges of the grid.
constexpr TargetCell Neighbour(int row, int column, int k) {
    const auto& step = kNeighbourSteps[static_cast<std::size_t>(k - 1)];
    return {static_cast<std::uint8_t>(ResidentGrid::Wrap(row + step[0])),
            static_cast<std::uint8_t>(ResidentGrid::Wrap(column + step[1]))};
}

/// The residents and their grid, created once per program.
///
/// Every change of the grid goes through this class, which keeps two derived views of it up to
/// date: which cells are vacant, in row-major order, and how many like neighbours each cell has
/// for each group. Together they let a search for a vacant cell visit only the vacant cells.
class World {
  public:
    /// A world with every cell vacant; `DefaultValues` settles the residents.
    World() { ClearGrid(); }

    const ResidentTable& Residents() const { return residents_; }
    const ResidentGrid& Grid() const { return grid_; }

    /// Empties the grid and settles all 2000 residents afresh: reseeds the random source, then
    /// for each resident draws row and column (again as a pair until the cell is vacant), group
    /// and lifetime, in that order.
    void DefaultValues(common::RandomSource& random);

    /// Makes every cell vacant. The records keep their contents until they are overwritten.
    void ClearGrid();
    /// Writes resident n's record and puts n into the cell it names. That cell must be vacant
    /// and n must not live in any other cell.
    void Settle(int n, const Resident& record);
    /// Moves resident n from its cell into the vacant cell (row, column).
    void Relocate(int n, int row, int column);
    void SetLifetime(int n, std::uint8_t lifetime) { residents_[n].lifetime = lifetime; }

    /// Number of the four neighbour cells of (row, column) that hold a resident of `group`.
    int LikeNeighbours(int row, int column, int group) const {
        return likeNeighbours_[static_cast<std::size_t>(group - 1)][Index(row, column)];
    }

    /// Calls visit(row, column) for each vacant cell, row by row and within a row column by
    /// column.
    template <typename Visit>
    void ForEachVacantCell(Visit&& visit) const {
        for (std::size_t word = 0; word < vacant_.size(); ++word) {
            for (std::uint64_t bits = vacant_[word]; bits != 0; bits &= bits - 1) {
                const auto index = static_cast<int>(word * 64) + std::countr_zero(bits);
                visit(index / kSide + 1, index % kSide + 1);
            }
        }
    }

    /// Number of vacant cells with at least `needed` (0..4) like neighbours for `group`.
    int CountVacant(int group, int needed) const {
        int count = 0;
        for (const std::uint64_t word : VacantWith(group, needed)) count += std::popcount(word);
        return count;
    }
    /// The k-th (1..CountVacant) of those cells, counted row by row as ForEachVacantCell visits
    /// them.
    TargetCell KthVacant(int group, int needed, int k) const {
        const auto& words = VacantWith(group, needed);
        for (std::size_t word = 0; word < words.size(); ++word) {
            std::uint64_t bits = words[word];
            const int here = std::popcount(bits);
            if (k > here) {
                k -= here;
                continue;
            }
            for (; k > 1; --k) bits &= bits - 1;
            const auto index = static_cast<int>(word * 64) + std::countr_zero(bits);
            return {static_cast<std::uint8_t>(index / kSide + 1),
                    static_cast<std::uint8_t>(index % kSide + 1)};
        }
        return {};
    }

  private:
    using CellSet = std::array<std::uint64_t, (kCells + 63) / 64>;

    const CellSet& VacantWith(int group, int needed) const {
        return needed == 0 ? vacant_
                           : vacantWith_[static_cast<std::size_t>(group - 1)]
                                        [static_cast<std::size_t>(needed - 1)];
    }
    static void SetBit(CellSet& set, std::size_t index) {
        set[index / 64] |= std::uint64_t{1} << (index % 64);
    }
    static void ClearBit(CellSet& set, std::size_t index) {
        set[index / 64] &= ~(std::uint64_t{1} << (index % 64));
    }
    bool IsVacant(std::size_t index) const {
        return (vacant_[index / 64] >> (index % 64) & 1) != 0;
    }

    static std::size_t Index(int row, int column) {
        return static_cast<std::size_t>((row - 1) * kSide + (column - 1));
    }
    void Occupy(int n, int row, int column);
    void Vacate(int row, int column);
    void CountNeighbour(int row, int column, int group, int change);

    ResidentTable residents_;
    ResidentGrid grid_;
    // Bit Index(row, column) is set when the cell is vacant.
    CellSet vacant_{};
    // [group - 1][needed - 1]: the vacant cells with at least `needed` like neighbours for that
    // group, so that a search counts and picks its candidates a word at a time.
    std::array<std::array<CellSet, kNeighbours>, kGroups> vacantWith_{};
    // [group - 1][Index(row, column)]: like neighbours of the cell for that group.
    std::array<std::array<std::uint8_t, kCells>, kGroups> likeNeighbours_{};
};

}  // namespace sortgrid
