#include "relocation.h"

namespace sortgrid {

double ReadMinimum(const RunView& view) {
    return view.Chosen().minimum;
}

double NeighbourShare(const World& world, int row, int column, int group) {
    // The world keeps every cell's neighbours of each group counted, occupied or not.
    return LikeShare(world.Rule().shareOf, world.Neighbours(),
                     world.LikeNeighbours(row, column, group),
                     world.OccupiedNeighbours(row, column));
}

bool IsContent(const World& world, int n, double minimum) {
    const Resident& resident = world.Residents()[n];
    return NeighbourShare(world, resident.row, resident.column, resident.group) >= minimum;
}

int CollectCandidates(const World& world, int group, double minimum, CandidateList& candidates) {
    candidates.clear();
    world.ForEachVacantCell([&](int row, int column) {
        if (NeighbourShare(world, row, column, group) < minimum) return;
        candidates.push_back({static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(column)});
    });
    return static_cast<int>(candidates.size());
}

TargetCell FindVacantCell(const World& world, int n, double minimum, common::RandomSource& random) {
    const int group = world.Residents()[n].group;
    if (minimum != world.Rule().minimum) {
        // A Minimum other than the world's rule: the list made by a pass over the vacant cells.
        CandidateList candidates;
        const int count = CollectCandidates(world, group, minimum, candidates);
        if (count == 0) return {};
        return candidates[random.Random(static_cast<std::uint32_t>(count))];
    }
    // The same draw from the same list, without making the list: the world keeps the vacant
    // cells where a resident of each group would be content.
    const int count = world.CountCandidates(group);
    if (count == 0) return {};
    const int k = static_cast<int>(random.Random(static_cast<std::uint32_t>(count))) + 1;
    return world.KthCandidate(group, k);
}

void MoveResident(World& world, int n, TargetCell target, common::RandomSource& random,
                  RunView& view) {
    if (target.IsNone()) return;
    const Resident old = world.Residents()[n];
    // The world is brought to its new state before the window hears of the move, so that it
    // stays whole even when the window ends the run from inside one of its calls.
    world.Relocate(n, target.row, target.column);
    if (old.lifetime == 0) {
        world.SetLifetime(
            n, static_cast<std::uint8_t>(random.Random(kLifetimeSpan) + kShortestLifetime));
    }
    view.EraseCell(old.row, old.column);
    view.DrawResident(n);
}

}  // namespace sortgrid
