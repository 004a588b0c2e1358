#include "world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace sortgrid {

std::array<double, kMostGroups> WorldShape::Shares() const {
    std::array<double, kMostGroups> shares{};
    shares[0] = groupShare;
    double left = 1.0 - groupShare;
    int unnamed = 0;
    for (int g = 2; g < groups; ++g) {
        const double share = groupShares[static_cast<std::size_t>(g - 2)];
        if (share < 0.0) {
            ++unnamed;
        } else {
            shares[static_cast<std::size_t>(g - 1)] = share;
            left -= share;
        }
    }
    left = std::max(left, 0.0);
    // The groups without a share of their own and the last split what is left alike.
    for (int g = 2; g < groups; ++g)
        if (groupShares[static_cast<std::size_t>(g - 2)] < 0.0)
            shares[static_cast<std::size_t>(g - 1)] = left / (unnamed + 1);
    shares[static_cast<std::size_t>(groups - 1)] = unnamed == 0 ? left : left / (unnamed + 1);
    return shares;
}

int WorldShape::Residents() const {
    // With the default shape 2500 x 0.8 gives 2000. Vacancies of 0 would give 2500 and are held to
    // 2499, which leaves a cell to move to.
    const double wanted = std::round(static_cast<double>(Cells()) * (1.0 - vacancies));
    return static_cast<int>(std::clamp(wanted, 1.0, static_cast<double>(Cells() - 1)));
}

namespace {

// The group of a draw u in [0, 1): the first whose shares summed so far exceed u; the last when
// rounding leaves u beyond them all.
std::uint8_t DrawGroup(double u, const std::array<double, kMostGroups>& shares) {
    double sum = 0.0;
    int group = 0;
    for (const double share : shares) {
        ++group;
        sum += share;
        if (u < sum) return static_cast<std::uint8_t>(group);
    }
    int last = kMostGroups;
    while (last > 1 && shares[static_cast<std::size_t>(last - 1)] == 0.0) --last;
    return static_cast<std::uint8_t>(last);
}

}  // namespace

void World::DefaultValues(common::RandomSource& random) {
    random.Reseed();
    // The residents go into the grid alone; the counted neighbours and the sets of vacant and
    // candidate cells, which follow from the grid, are made once they all live there.
    grid_.Fill(0);
    const int side = shape_.side;
    const auto sideDraw = static_cast<std::uint32_t>(side);
    const bool fairCoin = shape_.groupShare == 0.5;
    const std::array<double, kMostGroups> shares = shape_.Shares();
    for (int n = 1; n <= ResidentCount(); ++n) {
        Resident record;
        do {
            record.row = static_cast<std::uint16_t>(random.Random(sideDraw) + 1);
            record.column = static_cast<std::uint16_t>(random.Random(sideDraw) + 1);
        } while (grid_.at(record.row, record.column) != 0);
        if (shape_.groups > kGroups) {
            record.group = DrawGroup(random.Uniform(), shares);
        } else if (fairCoin) {
            record.group = static_cast<std::uint8_t>(random.Random(kGroups) + 1);
        } else {
            record.group = random.Uniform() < shape_.groupShare ? 1 : 2;
        }
        record.lifetime =
            static_cast<std::uint8_t>(random.Random(kLifetimeSpan) + kShortestLifetime);
        residents_[n] = record;
        grid_.at(record.row, record.column) = n;
    }
    DeriveFromGrid();
}

void World::DeriveFromGrid() {
    const int side = shape_.side;
    const auto cells = static_cast<std::size_t>(shape_.Cells());
    // Each cell's group (0: vacant), row by row, so that counting reads it in order.
    std::vector<std::uint8_t> groups(cells);
    for (std::size_t index = 0; index < cells; ++index) {
        const int n = grid_.Span()[index];
        groups[index] = n == 0 ? 0 : residents_[n].group;
    }
    std::fill(counts_.begin(), counts_.end(), Counts{});
    for (int row = 1; row <= side; ++row) {
        for (int column = 1; column <= side; ++column) {
            const std::size_t index = grid_.Offset(row, column);
            for (int k = 1; k <= neighbours_; ++k) {
                const TargetCell cell = Neighbour(row, column, k);
                const std::uint8_t group = groups[grid_.Offset(cell.row, cell.column)];
                if (group == 0) continue;
                ++counts_[index][group - 1u];
                ++counts_[index][kOccupied];
            }
        }
    }
    vacant_.Build(cells, [&groups](std::size_t index) { return groups[index] == 0; });
    for (std::size_t g = 0; g < candidates_.size(); ++g) {
        if (g >= static_cast<std::size_t>(shape_.groups)) {
            candidates_[g].Reset(cells, false);
            continue;
        }
        candidates_[g].Build(cells, [&](std::size_t index) {
            if (groups[index] != 0) return false;
            const Counts& counts = counts_[index];
            return contentAt_[ContentIndex(g, counts[g], counts[kOccupied])] != 0;
        });
    }
}

void World::DefaultValues(common::RandomSource& random, const WorldShape& shape) {
    Reshape(shape);
    DefaultValues(random);
}

void World::Reshape(const WorldShape& shape) {
    assert(shape.side >= 3);
    shape_ = shape;
    neighbours_ = shape.Neighbours();
    // Radius 1 keeps the original's order; the farther cells follow, row by row.
    steps_.assign(kNeighbourSteps.begin(),
                  kNeighbourSteps.begin() + (shape.neighbourhood == Neighbourhood::Four ? 4 : 8));
    for (int dr = -shape.radius; dr <= shape.radius; ++dr) {
        for (int dc = -shape.radius; dc <= shape.radius; ++dc) {
            const int far = shape.neighbourhood == Neighbourhood::Four
                                ? std::abs(dr) + std::abs(dc)
                                : std::max(std::abs(dr), std::abs(dc));
            const bool near = std::abs(dr) <= 1 && std::abs(dc) <= 1 &&
                              (shape.neighbourhood == Neighbourhood::Eight || far <= 1);
            if (far == 0 || far > shape.radius || near) continue;
            steps_.push_back({dr, dc});
        }
    }
    assert(static_cast<int>(steps_.size()) == neighbours_);
    residents_ = ResidentTable(shape.Residents());
    grid_.Resize(shape.side);
    counts_.resize(static_cast<std::size_t>(shape.Cells()));
    JudgeByRule();
    ClearGrid();
}

void World::SetRule(const ContentRule& rule) {
    rule_ = rule;
    JudgeByRule();
    RebuildCandidates();
}

void World::JudgeByRule() {
    const auto width = static_cast<std::size_t>(neighbours_) + 1;
    contentAt_.assign(kMostGroups * width * width, 0);
    for (int group = 1; group <= kMostGroups; ++group)
        for (int like = 0; like <= neighbours_; ++like)
            for (int occupied = like; occupied <= neighbours_; ++occupied)
                contentAt_[ContentIndex(static_cast<std::size_t>(group - 1),
                                        static_cast<std::size_t>(like),
                                        static_cast<std::size_t>(occupied))] =
                    rule_.Admits(group, LikeShare(rule_.shareOf, neighbours_, like, occupied),
                                 rule_.minimum);
}

void World::ClearGrid() {
    grid_.Fill(0);
    std::fill(counts_.begin(), counts_.end(), Counts{});
    vacant_.Reset(static_cast<std::size_t>(shape_.Cells()), true);
    RebuildCandidates();
}

void World::RebuildCandidates() {
    const auto cells = static_cast<std::size_t>(shape_.Cells());
    for (CellSet& set : candidates_) set.Reset(cells, false);
    vacant_.ForEach([this](std::size_t index) { JudgeCandidate(index); });
}

void World::JudgeCandidate(std::size_t index) {
    const Counts& counts = counts_[index];
    const auto& byLike = contentAt_;
    const std::size_t occupied = counts[kOccupied];
    if (shape_.groups == kGroups) {
        // The two groups of the original world, the loop unrolled: a move judges many cells.
        candidates_[0].Assign(index, byLike[ContentIndex(0, counts[0], occupied)] != 0);
        candidates_[1].Assign(index, byLike[ContentIndex(1, counts[1], occupied)] != 0);
        return;
    }
    const auto groups = static_cast<std::size_t>(shape_.groups);
    for (std::size_t g = 0; g < groups; ++g)
        candidates_[g].Assign(index, byLike[ContentIndex(g, counts[g], occupied)] != 0);
}

void World::Settle(int n, const Resident& record) {
    assert(record.group >= 1 && record.group <= shape_.groups);
    residents_[n] = record;
    Occupy(n, record.row, record.column);
}

void World::Relocate(int n, int row, int column) {
    Resident& record = residents_[n];
    // Must come first, while the record still names the old cell. If the new cell adjoins the old
    // one, Occupy then judges the old cell again with the resident counted beside it.
    Vacate(record.row, record.column);
    record.row = static_cast<std::uint16_t>(row);
    record.column = static_cast<std::uint16_t>(column);
    Occupy(n, row, column);
}

void World::Lift(int n) {
    const Resident& record = residents_[n];
    Vacate(record.row, record.column);
    const std::size_t index = grid_.Offset(record.row, record.column);
    vacant_.Erase(index);
    for (int g = 0; g < shape_.groups; ++g) candidates_[static_cast<std::size_t>(g)].Erase(index);
}

void World::Land(int n, int row, int column) {
    Resident& record = residents_[n];
    const TargetCell old{record.row, record.column};
    record.row = static_cast<std::uint16_t>(row);
    record.column = static_cast<std::uint16_t>(column);
    Occupy(n, row, column);
    if (old == TargetCell{record.row, record.column}) return;
    // The old cell is vacant from now on, judged by the counts that the move left around it.
    const std::size_t index = grid_.Offset(old.row, old.column);
    vacant_.Insert(index);
    JudgeCandidate(index);
}

void World::Occupy(int n, int row, int column) {
    assert(grid_.at(row, column) == 0);
    grid_.at(row, column) = n;
    const std::size_t index = grid_.Offset(row, column);
    vacant_.Erase(index);
    for (int g = 0; g < shape_.groups; ++g) candidates_[static_cast<std::size_t>(g)].Erase(index);
    CountNeighbour(row, column, residents_[n].group, +1);
}

void World::Vacate(int row, int column) {
    const int n = grid_.at(row, column);
    assert(n != 0);
    grid_.at(row, column) = 0;
    const std::size_t index = grid_.Offset(row, column);
    vacant_.Insert(index);
    // The cell's counts were kept current while it was occupied, but it was not judged, so it is
    // judged now.
    JudgeCandidate(index);
    CountNeighbour(row, column, residents_[n].group, -1);
}

// A resident of `group` at (row, column) is a like neighbour of each of its neighbour cells for
// that group. A vacant neighbour cell is judged again, as its counts decide whether it is a
// candidate.
void World::CountNeighbour(int row, int column, int group, int change) {
    const auto g = static_cast<std::size_t>(group - 1);
    for (int k = 1; k <= neighbours_; ++k) {
        const TargetCell cell = Neighbour(row, column, k);
        const std::size_t index = grid_.Offset(cell.row, cell.column);
        counts_[index][g] = static_cast<std::uint8_t>(counts_[index][g] + change);
        counts_[index][kOccupied] = static_cast<std::uint8_t>(counts_[index][kOccupied] + change);
        if (vacant_.Contains(index)) JudgeCandidate(index);
    }
}

}  // namespace sortgrid
