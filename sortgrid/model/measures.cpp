/*
 * Computes the figures of one round from the residents' cells and the run's counters. The recorder
 * compares each resident's cell with the one stored at its previous call, so it must be called
 * once after the set-up and then after every round.
 */
#include "measures.h"

#include "relocation.h"

namespace sortgrid {

std::optional<double> SimilarShare(const World& world) {
    long like = 0;
    long occupied = 0;
    for (const Resident& resident : world.Residents()) {
        if (resident.row == 0) continue;
        const int own = world.LikeNeighbours(resident.row, resident.column, resident.group);
        like += own;
        // The groups are 1 and 2, so 3 - group is the other one. A resident with two like
        // neighbours and one other adds 2 to like and 3 to occupied.
        occupied += own + world.LikeNeighbours(resident.row, resident.column, 3 - resident.group);
    }
    if (occupied == 0) return std::nullopt;
    return static_cast<double>(like) / static_cast<double>(occupied);
}

double ContentShare(const World& world, double minimum) {
    int residents = 0;
    int content = 0;
    for (int n = 1; n <= kResidents; ++n) {
        // Row 0 must be skipped before IsContent looks up neighbours, since it is no cell of the
        // world.
        if (world.Residents()[n].row == 0) continue;
        ++residents;
        if (IsContent(world, n, minimum)) ++content;
    }
    return residents == 0 ? 0.0 : static_cast<double>(content) / residents;
}

RoundMeasures MeasuresRecorder::Measure(const RunState& run, const World& world, double minimum) {
    RoundMeasures measures;
    measures.round = run.roundCounter;
    if (run.roundCounter > 0) {
        measures.movers = run.movedCount;
        // A resident moves only at its own visit, once a round at most, and always into
        // another cell: those living elsewhere than at the last measure are the round's moves.
        int moved = 0;
        for (int n = 1; n <= kResidents; ++n) {
            const Resident& resident = world.Residents()[n];
            if (cells_[n] != TargetCell{resident.row, resident.column}) ++moved;
        }
        measures.moved = moved;
    }
    // Stored only after the comparison above, and in round 0 too, which gives round 1 its starting
    // cells.
    for (int n = 1; n <= kResidents; ++n)
        cells_[n] = {world.Residents()[n].row, world.Residents()[n].column};
    measures.similar = SimilarShare(world);
    measures.content = ContentShare(world, minimum);
    return measures;
}

}  // namespace sortgrid
