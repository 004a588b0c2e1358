#include "relocation.h"

namespace sortgrid {

double ReadMinimum(const RunView& view) {
    return view.MinimumChosen();
}

double NeighbourShare(const World& world, int row, int column, int group) {
    // The world keeps every cell's neighbours of each group counted, occupied or not.
    return LikeShare(world.Rule().shareOf, world.Neighbours(),
                     world.LikeNeighbours(row, column, group),
                     world.OccupiedNeighbours(row, column));
}

int CollectCandidates(const World& world, int group, double minimum, CandidateList& candidates) {
    candidates.clear();
    world.ForEachVacantCell([&](int row, int column) {
        if (!world.Rule().Admits(group, NeighbourShare(world, row, column, group), minimum)) return;
        candidates.push_back({static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(column)});
    });
    return static_cast<int>(candidates.size());
}

TargetCell FindVacantCell(const World& world, int n, double minimum, common::RandomSource& random) {
    const int group = world.Residents()[n].group;
    if (!world.Rule().Judges(group, minimum)) {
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

namespace {

// Whether (row, column) is a cell a resident of `group` may move to at `minimum`.
bool IsTarget(const World& world, int group, double minimum, int row, int column) {
    if (world.Rule().Judges(group, minimum)) return world.IsCandidate(group, row, column);
    return world.IsVacant(row, column) &&
           world.Rule().Admits(group, NeighbourShare(world, row, column, group), minimum);
}

}  // namespace

TargetCell FindNearestCell(const World& world, int n, double minimum,
                           common::RandomSource& random) {
    const Resident& resident = world.Residents()[n];
    const int group = resident.group;
    if (world.Rule().Judges(group, minimum) && world.CountCandidates(group) == 0) return {};
    const int side = world.Side();
    // Each cell once: its offsets from the resident's cell taken the shorter way round.
    const int low = -((side - 1) / 2);
    const int high = side / 2;
    const bool four = world.Shape().neighbourhood == Neighbourhood::Four;
    const int farthest = four ? 2 * high : high;
    CandidateList found;
    const auto consider = [&](int dr, int dc) {
        if (dr < low || dr > high || dc < low || dc > high) return;
        const auto row = static_cast<std::uint16_t>(world.Grid().Wrap(resident.row + dr));
        const auto column = static_cast<std::uint16_t>(world.Grid().Wrap(resident.column + dc));
        if (IsTarget(world, group, minimum, row, column)) found.push_back({row, column});
    };
    for (int d = 1; d <= farthest && found.empty(); ++d) {
        for (int dr = -d; dr <= d; ++dr) {
            if (four) {
                const int rest = d - (dr < 0 ? -dr : dr);
                consider(dr, -rest);
                if (rest != 0) consider(dr, rest);
            } else if (dr == -d || dr == d) {
                for (int dc = -d; dc <= d; ++dc) consider(dr, dc);
            } else {
                consider(dr, -d);
                consider(dr, d);
            }
        }
    }
    if (found.empty()) return {};
    if (found.size() == 1) return found.front();
    return found[random.Random(static_cast<std::uint32_t>(found.size()))];
}

TargetCell FindAnyVacantCell(const World& world, common::RandomSource& random) {
    const int count = world.VacantCount();
    if (count == 0) return {};
    return world.KthVacant(static_cast<int>(random.Random(static_cast<std::uint32_t>(count))) + 1);
}

TargetCell FindTarget(const World& world, int n, double minimum, MoveRule rule,
                      common::RandomSource& random) {
    switch (rule) {
        case MoveRule::ContentNearest:
            return FindNearestCell(world, n, minimum, random);
        case MoveRule::AnyVacant:
            return FindAnyVacantCell(world, random);
        case MoveRule::ContentRandom:
            break;
    }
    return FindVacantCell(world, n, minimum, random);
}

void MoveResident(World& world, int n, TargetCell target, common::RandomSource& random,
                  RunView& view, bool lifted) {
    const Resident old = world.Residents()[n];
    if (target.IsNone()) {
        if (lifted) world.Land(n, old.row, old.column);
        return;
    }
    // The world is brought to its new state before the window hears of the move, so that it
    // stays whole even when the window ends the run from inside one of its calls.
    if (lifted)
        world.Land(n, target.row, target.column);
    else
        world.Relocate(n, target.row, target.column);
    if (old.lifetime == 0) {
        world.SetLifetime(
            n, static_cast<std::uint8_t>(random.Random(kLifetimeSpan) + kShortestLifetime));
    }
    view.EraseCell(old.row, old.column);
    view.DrawResident(n);
}

}  // namespace sortgrid
