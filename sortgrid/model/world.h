#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cell_set.h"
#include "core/fetch_line.h"
#include "core/one_based.h"
#include "core/random_source.h"
#include "tables/grid_world.h"

namespace sortgrid {

// The original world: 2000 residents on 50 x 50 cells, 500 of them vacant, four neighbours.
inline constexpr int kSide = 50;  // rows and columns, each numbered 1..50
inline constexpr int kCells = kSide * kSide;
inline constexpr int kResidents = 2000;
inline constexpr int kVacantCells = kCells - kResidents;  // 500 at every moment of a run
inline constexpr int kGroups = 2;                         // groups are numbered 1 and 2
/// Other worlds have up to five groups, numbered 1..5.
inline constexpr int kMostGroups = 5;
inline constexpr int kNeighbours = 4;
inline constexpr int kLifetimeSpan = 20;  // a fresh lifetime is Random(20) + 11, so 11..30
inline constexpr int kShortestLifetime = 11;

/// Worlds of other sizes: a side of 5..2000 cells.
inline constexpr int kSmallestSide = 5;
inline constexpr int kLargestSide = 2000;
/// The most neighbours a cell can have at radius 1 (the eight surrounding cells).
inline constexpr int kMostNeighbours = 8;
/// The widest neighbourhood: all cells within 5 steps.
inline constexpr int kLargestRadius = 5;

/// Which cells are a cell's neighbours: the four side cells, or the eight surrounding cells.
using Neighbourhood = common::Neighbourhood;
/// What a resident's share of like neighbours is counted over: all its neighbour cells (a
/// vacant cell counts like one of the other group), or its occupied neighbour cells only (a
/// resident without an occupied neighbour is content).
enum class ShareOf { Cells, Occupied };

/// Whether residents carry the original's lifetime of 11 to 30 visits, after which a resident
/// moves even when content.
enum class ResidentLifetime { On, Off };
/// How a mover judges a vacant cell: as it stands, the mover still counted in its old cell (the
/// original), or as the cell would be after the move.
enum class TargetJudged { BeforeMove, AfterMove };
/// Where a mover goes: a random vacant cell where it would be content (the original), the
/// nearest such cell, or any vacant cell.
enum class MoveRule { ContentRandom, ContentNearest, AnyVacant };
/// The rules as a whole: each as its own choice says (the original's defaults), or the classic
/// form of the literature (eight neighbours, the share over occupied ones, the target judged
/// after the move, no lifetime).
enum class Form { Original, Classic };

/// The world a placement makes: its side, the share of cells left vacant, the chance that a
/// resident belongs to group 1, and the neighbourhood. The defaults are the original world.
struct WorldShape {
    int side = kSide;
    double vacancies = 0.2;
    double groupShare = 0.5;
    Neighbourhood neighbourhood = Neighbourhood::Four;
    /// The neighbours are all cells within `radius` steps of the neighbourhood's shape: rows
    /// apart + columns apart at most `radius` (four) or the larger of the two (eight).
    int radius = 1;
    /// The number of groups, 2..5; with more than two, groupShares[g - 2] is the chance of group
    /// g for g = 2..groups - 1 (below 0: an equal part of what the shares given leave), and
    /// the last group takes the rest.
    int groups = 2;
    std::array<double, kMostGroups - 2> groupShares = {-1.0, -1.0, -1.0};

    int Cells() const { return side * side; }
    /// The chance of each group 1..groups, [group - 1], from groupShare and groupShares.
    std::array<double, kMostGroups> Shares() const;
    /// round(cells x (1 - vacancies)), but at least one resident and at least one vacant cell.
    int Residents() const;
    /// 4 or 8 at radius 1; 2R(R + 1) or (2R + 1)^2 - 1 at radius R.
    int Neighbours() const {
        return neighbourhood == Neighbourhood::Four ? 2 * radius * (radius + 1)
                                                    : (2 * radius + 1) * (2 * radius + 1) - 1;
    }
};

/// When a resident is content: its share of like neighbours, counted as `shareOf` says,
/// reaches its group's Minimum (equality is content) and does not exceed `maximum`. The Minimum
/// of group g = 2..5 is others[g - 2], or `minimum` (group 1's) when that is below 0.
struct ContentRule {
    ShareOf shareOf = ShareOf::Cells;
    double minimum = 0.25;
    double maximum = 1.0;  // every share is at most 1: no upper bound
    std::array<double, kMostGroups - 1> others = {-1.0, -1.0, -1.0, -1.0};

    /// The Minimum of `group` when the run's Minimum (group 1's) is `runMinimum`.
    double MinimumOf(int group, double runMinimum) const {
        if (group < 2) return runMinimum;
        const double own = others[static_cast<std::size_t>(group - 2)];
        return own >= 0.0 ? own : runMinimum;
    }
    /// Whether a resident of `group` with like share `share` is content at `runMinimum`.
    bool Admits(int group, double share, double runMinimum) const {
        return share >= MinimumOf(group, runMinimum) && share <= maximum;
    }
    /// Whether the world's sets of candidates judge `group` as a run at `runMinimum` does.
    bool Judges(int group, double runMinimum) const {
        return runMinimum == minimum ||
               (group >= 2 && others[static_cast<std::size_t>(group - 2)] >= 0.0);
    }
};

/// One resident: its group, the cell it lives in, and the visits left before it must move even
/// when content.
struct Resident {
    std::uint8_t group = 0;     // 1 or 2, never changed after placement
    std::uint16_t row = 0;      // 1..side
    std::uint16_t column = 0;   // 1..side
    std::uint8_t lifetime = 0;  // 11..30 when set; counted down by the run
};

/// The records of residents 1..count.
using ResidentTable = common::OneBasedVector<Resident>;
/// Who lives where: the resident's number, or 0 for a vacant cell; indexed [row][column].
using ResidentGrid = common::SizedWrapGrid<std::int32_t>;

/// A cell given as (row, column); row or column 0 stands for no cell.
struct TargetCell {
    std::uint16_t row = 0;
    std::uint16_t column = 0;

    bool IsNone() const { return row == 0 || column == 0; }
    friend bool operator==(const TargetCell&, const TargetCell&) = default;
};

/// Steps from a cell to its neighbours, in the order they are examined: the four side cells
/// (r, c - 1), (r + 1, c), (r, c + 1), (r - 1, c), then, in the eight-cell neighbourhood, the
/// corners (r + 1, c - 1), (r + 1, c + 1), (r - 1, c + 1), (r - 1, c - 1). A wider radius adds
/// the farther cells after them, row by row.
inline constexpr std::array<std::array<int, 2>, kMostNeighbours> kNeighbourSteps = {
    {{0, -1}, {+1, 0}, {0, +1}, {-1, 0}, {+1, -1}, {+1, +1}, {-1, +1}, {-1, -1}}};

/// Share of like neighbours for `like` like and `occupied` occupied neighbours out of
/// `neighbours` cells: like / neighbours, or like / occupied when counted over occupied cells
/// (then 1 without any occupied neighbour, so that such a resident is content).
inline double LikeShare(ShareOf shareOf, int neighbours, int like, int occupied) {
    if (shareOf == ShareOf::Cells) return static_cast<double>(like) / neighbours;
    return occupied == 0 ? 1.0 : static_cast<double>(like) / occupied;
}

/// The residents and their grid, created once per program and sized for each run's world by
/// DefaultValues.
///
/// Every change of the grid goes through this class, which keeps derived views of it up to
/// date: which cells are vacant, how many neighbours of each group every cell has, and for each
/// group the vacant cells where one of its residents would be content under the world's rule.
/// The last are sets that count their members and find the k-th of them quickly, so that a
/// search for a cell costs about the same on a large world as on a small one.
class World {
  public:
    /// The original world with every cell vacant; `DefaultValues` settles the residents.
    World() : World(WorldShape{}) {}
    /// A world of `shape` with every cell vacant.
    explicit World(const WorldShape& shape) { Reshape(shape); }

    const WorldShape& Shape() const { return shape_; }
    int Side() const { return shape_.side; }
    int ResidentCount() const { return residents_.Size(); }
    int Neighbours() const { return neighbours_; }
    const ContentRule& Rule() const { return rule_; }

    const ResidentTable& Residents() const { return residents_; }
    const ResidentGrid& Grid() const { return grid_; }

    /// Empties the grid and settles all residents of the current shape afresh: reseeds the
    /// random source, then for each resident draws row and column (again as a pair until the
    /// cell is vacant), group and lifetime, in that order. The group is Random(2) + 1 when the
    /// chance of group 1 is 0.5, as in the original world; with any other chance it is 1 when a
    /// uniform draw in [0, 1) falls below the chance, and 2 otherwise.
    void DefaultValues(common::RandomSource& random);
    /// Gives the world `shape` (every cell vacant), then DefaultValues.
    void DefaultValues(common::RandomSource& random, const WorldShape& shape);

    /// Gives the world `shape`, every cell vacant; the residents' records are all cleared.
    void Reshape(const WorldShape& shape);
    /// Judges contentment by `rule` from now on (the sets of candidate cells follow it).
    void SetRule(const ContentRule& rule);

    /// Makes every cell vacant. The records keep their contents until they are overwritten.
    void ClearGrid();
    /// Writes resident n's record and puts n into the cell it names. That cell must be vacant
    /// and n must not live in any other cell.
    void Settle(int n, const Resident& record);
    /// Moves resident n from its cell into the vacant cell (row, column).
    void Relocate(int n, int row, int column);
    void SetLifetime(int n, std::uint8_t lifetime) { residents_[n].lifetime = lifetime; }

    /// Takes resident n out of its cell for a search that judges cells as they would be after
    /// its move: its neighbours no longer count it, and its cell is neither vacant nor a
    /// candidate (a move goes elsewhere). Its record still names the cell. Land ends the state.
    void Lift(int n);
    /// Puts the lifted resident n into (row, column): a vacant cell, or its own old cell when it
    /// found none. The world is then what Relocate (or no move) would have made it.
    void Land(int n, int row, int column);

    /// Neighbour k (1..Neighbours()) of cell (row, column), wrapped around the edges.
    TargetCell Neighbour(int row, int column, int k) const {
        const auto& step = steps_[static_cast<std::size_t>(k - 1)];
        return {static_cast<std::uint16_t>(grid_.Wrap(row + step[0])),
                static_cast<std::uint16_t>(grid_.Wrap(column + step[1]))};
    }

    /// Number of the neighbour cells of (row, column) that hold a resident of `group`.
    int LikeNeighbours(int row, int column, int group) const {
        return counts_[grid_.Offset(row, column)][static_cast<std::size_t>(group - 1)];
    }
    /// Whether a resident of `group` at (row, column) is content under the world's rule, read
    /// from the table the rule made: the same answer as the rule's Admits on the cell's share.
    bool ContentByRule(int group, int row, int column) const {
        const Counts& counts = counts_[grid_.Offset(row, column)];
        const auto g = static_cast<std::size_t>(group - 1);
        return contentAt_[ContentIndex(g, counts[g], counts[kOccupied])] != 0;
    }
    /// Number of the neighbour cells of (row, column) that hold a resident.
    int OccupiedNeighbours(int row, int column) const {
        return counts_[grid_.Offset(row, column)][kOccupied];
    }
    /// The number of groups of the world's shape.
    int Groups() const { return shape_.groups; }

    /// Asks the processor to fetch resident n's record, or, with `cell`, the counted
    /// neighbours of the cell its record names: a run does so for the residents it will visit
    /// soon on a world too large for the nearer caches.
    void Prefetch(int n, bool cell) const {
        const Resident& record = residents_[n];
        if (!cell) {
            common::FetchLine(&record);
        } else if (record.row != 0) {
            common::FetchLine(&counts_[grid_.Offset(record.row, record.column)]);
        }
    }

    /// Calls visit(row, column) for each vacant cell, row by row and within a row column by
    /// column.
    template <typename Visit>
    void ForEachVacantCell(Visit&& visit) const {
        const int side = shape_.side;
        vacant_.ForEach([&](std::size_t index) {
            visit(static_cast<int>(index) / side + 1, static_cast<int>(index) % side + 1);
        });
    }
    int VacantCount() const { return vacant_.Count(); }
    /// The k-th (1..VacantCount) vacant cell, counted row by row.
    TargetCell KthVacant(int k) const { return CellAt(vacant_.Kth(k)); }
    bool IsVacant(int row, int column) const { return vacant_.Contains(grid_.Offset(row, column)); }
    /// Whether (row, column) is a vacant cell where a resident of `group` would be content
    /// under the world's rule.
    bool IsCandidate(int group, int row, int column) const {
        return Candidates(group).Contains(grid_.Offset(row, column));
    }

    /// Number of vacant cells where a resident of `group` would be content under the world's
    /// rule (counting the cells around it as they are now).
    int CountCandidates(int group) const { return Candidates(group).Count(); }
    /// The k-th (1..CountCandidates) of those cells, counted row by row as ForEachVacantCell
    /// visits them.
    TargetCell KthCandidate(int group, int k) const { return CellAt(Candidates(group).Kth(k)); }

  private:
    TargetCell CellAt(std::size_t index) const {
        const auto cell = static_cast<int>(index);
        return {static_cast<std::uint16_t>(cell / shape_.side + 1),
                static_cast<std::uint16_t>(cell % shape_.side + 1)};
    }

    // [group - 1]: the neighbours of each group; [kOccupied]: all of them.
    static constexpr std::size_t kOccupied = kMostGroups;
    using Counts = std::array<std::uint8_t, kMostGroups + 1>;

    const CellSet& Candidates(int group) const {
        return candidates_[static_cast<std::size_t>(group - 1)];
    }
    void Occupy(int n, int row, int column);
    void Vacate(int row, int column);
    void CountNeighbour(int row, int column, int group, int change);
    // Puts the vacant cell at `index` into the candidate set of each group or takes it out,
    // as its counted neighbours and the rule say.
    void JudgeCandidate(std::size_t index);
    void RebuildCandidates();
    // Counts every cell's neighbours and makes the sets of vacant and candidate cells afresh
    // from the grid and the residents' records.
    void DeriveFromGrid();
    // Fills contentAt_ from the rule and the number of neighbours.
    void JudgeByRule();

    WorldShape shape_;
    int neighbours_ = kNeighbours;
    ContentRule rule_;
    // contentAt_[group - 1][like][occupied]: whether a resident of the group with so many like
    // and occupied neighbours is content under rule_.
    // At ContentIndex(group, like, occupied).
    std::vector<std::uint8_t> contentAt_;
    std::size_t ContentIndex(std::size_t g, std::size_t like, std::size_t occupied) const {
        const auto width = static_cast<std::size_t>(neighbours_) + 1;
        return (g * width + like) * width + occupied;
    }
    // The steps to the neighbours of the world's shape, kNeighbourSteps first.
    std::vector<std::array<int, 2>> steps_;
    ResidentTable residents_;
    ResidentGrid grid_;
    CellSet vacant_;
    // [group - 1]: the vacant cells where a resident of that group would be content.
    std::array<CellSet, kMostGroups> candidates_;  // the world's groups' only
    // [Offset(row, column)][group - 1]: neighbours of the cell of that group.
    std::vector<Counts> counts_;
};

}  // namespace sortgrid
