#include "world.h"

#include <cassert>

namespace sortgrid {

void World::DefaultValues(common::RandomSource& random) {
    random.Reseed();
    ClearGrid();
    for (int n = 1; n <= kResidents; ++n) {
        Resident record;
        do {
            record.row = static_cast<std::uint8_t>(random.Random(kSide) + 1);
            record.column = static_cast<std::uint8_t>(random.Random(kSide) + 1);
        } while (grid_.at(record.row, record.column) != 0);
        record.group = static_cast<std::uint8_t>(random.Random(kGroups) + 1);
        record.lifetime =
            static_cast<std::uint8_t>(random.Random(kLifetimeSpan) + kShortestLifetime);
        Settle(n, record);
    }
}

void World::ClearGrid() {
    grid_.Fill(0);
    vacant_.fill(~std::uint64_t{0});
    vacant_.back() = (std::uint64_t{1} << (kCells % 64)) - 1;  // no bits beyond the last cell
    for (auto& counts : likeNeighbours_) counts.fill(0);
    for (auto& sets : vacantWith_)
        for (CellSet& set : sets) set.fill(0);
}

void World::Settle(int n, const Resident& record) {
    assert(record.group >= 1 && record.group <= kGroups);
    residents_[n] = record;
    Occupy(n, record.row, record.column);
}

void World::Relocate(int n, int row, int column) {
    Resident& record = residents_[n];
    Vacate(record.row, record.column);
    record.row = static_cast<std::uint8_t>(row);
    record.column = static_cast<std::uint8_t>(column);
    Occupy(n, row, column);
}

void World::Occupy(int n, int row, int column) {
    assert(grid_.at(row, column) == 0);
    grid_.at(row, column) = n;
    const std::size_t index = Index(row, column);
    ClearBit(vacant_, index);
    for (auto& sets : vacantWith_)
        for (CellSet& set : sets) ClearBit(set, index);
    CountNeighbour(row, column, residents_[n].group, +1);
}

void World::Vacate(int row, int column) {
    const int n = grid_.at(row, column);
    assert(n != 0);
    grid_.at(row, column) = 0;
    const std::size_t index = Index(row, column);
    SetBit(vacant_, index);
    for (std::size_t g = 0; g < vacantWith_.size(); ++g)
        for (int needed = 1; needed <= likeNeighbours_[g][index]; ++needed)
            SetBit(vacantWith_[g][static_cast<std::size_t>(needed - 1)], index);
    CountNeighbour(row, column, residents_[n].group, -1);
}

// A resident of `group` at (row, column) is a like neighbour of each of its four neighbour
// cells for that group.
void World::CountNeighbour(int row, int column, int group, int change) {
    auto& counts = likeNeighbours_[static_cast<std::size_t>(group - 1)];
    auto& sets = vacantWith_[static_cast<std::size_t>(group - 1)];
    for (int k = 1; k <= kNeighbours; ++k) {
        const TargetCell cell = Neighbour(row, column, k);
        const std::size_t index = Index(cell.row, cell.column);
        const int before = counts[index];
        const int after = before + change;
        counts[index] = static_cast<std::uint8_t>(after);
        if (!IsVacant(index)) continue;
        // Gaining a like neighbour lets the cell reach `after`; losing one drops it below
        // `before`.
        if (change > 0) {
            SetBit(sets[static_cast<std::size_t>(after - 1)], index);
        } else {
            ClearBit(sets[static_cast<std::size_t>(before - 1)], index);
        }
    }
}

}  // namespace sortgrid
