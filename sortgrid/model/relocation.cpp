#include "relocation.h"

#include <cassert>

namespace sortgrid {
namespace {

double Share(int like) {
    return static_cast<double>(like) / kNeighbours;
}

// The smallest count of like neighbours whose share reaches `minimum` (kNeighbours + 1 when
// none does).
int NeededLikeNeighbours(double minimum) {
    int needed = kNeighbours + 1;
    for (int like = kNeighbours; like >= 0 && Share(like) >= minimum; --like) needed = like;
    return needed;
}

}  // namespace

double ReadMinimum(const RunView& view) {
    return view.Chosen().minimum;
}

double NeighbourShare(const World& world, int row, int column, int group) {
    // The world keeps every cell's like neighbours counted, occupied or not.
    return Share(world.LikeNeighbours(row, column, group));
}

bool IsContent(const World& world, int n, double minimum) {
    const Resident& resident = world.Residents()[n];
    return NeighbourShare(world, resident.row, resident.column, resident.group) >= minimum;
}

int CollectCandidates(const World& world, int group, double minimum, CandidateList& candidates) {
    // The world keeps each cell's like neighbours counted, so the share of a vacant cell is one
    // look-up.
    const int needed = NeededLikeNeighbours(minimum);

    int count = 0;
    world.ForEachVacantCell([&](int row, int column) {
        if (world.LikeNeighbours(row, column, group) < needed) return;
        ++count;
        candidates[count] = {static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)};
    });
    return count;
}

// A search counts the candidates of about 40 words of cells: where the processor has a popcount
// instruction that count is one instruction a word (the loader picks this version once), elsewhere
// it is the library's count.
__attribute__((target_clones("popcnt", "default"))) TargetCell FindVacantCell(
    const World& world, int n, double minimum, common::RandomSource& random) {
    // The same draw from the same list as CollectCandidates makes, without making the list: the
    // world keeps the vacant cells that reach each count of like neighbours.
    const int group = world.Residents()[n].group;
    const int needed = NeededLikeNeighbours(minimum);
    if (needed > kNeighbours) return {};
    const int count = world.CountVacant(group, needed);
    if (count == 0) return {};
    const int k = static_cast<int>(random.Random(static_cast<std::uint32_t>(count))) + 1;
    return world.KthVacant(group, needed, k);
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
