#pragma once

#include <vector>

#include "core/random_source.h"
#include "run_view.h"
#include "world.h"

namespace sortgrid {

/// The Minimum chosen in the window.
double ReadMinimum(const RunView& view);

/// Share of the neighbour cells of (row, column) that hold a resident of `group`, counted by the
/// world's rule: over all its neighbour cells (0, 0.25, 0.5, 0.75 or 1 with four neighbours; a
/// vacant cell counts like one of the other group), or over the occupied ones only (1 when none
/// is occupied).
double NeighbourShare(const World& world, int row, int column, int group);

/// Whether resident n is content by the world's rule at the run's Minimum `minimum`: its share
/// of like neighbours reaches its group's Minimum (equality is content) and does not exceed the
/// rule's Maximum.
inline bool IsContent(const World& world, int n, double minimum) {
    const Resident& resident = world.Residents()[n];
    if (world.Rule().Judges(resident.group, minimum))
        return world.ContentByRule(resident.group, resident.row, resident.column);
    return world.Rule().Admits(resident.group,
                               NeighbourShare(world, resident.row, resident.column, resident.group),
                               minimum);
}

/// Cells found by one search, first found first.
using CandidateList = std::vector<TargetCell>;

/// Fills `candidates` with the vacant cells where a resident of `group` would be content at the
/// run's Minimum `minimum`, row by row and within a row column by column; returns how many it
/// found.
int CollectCandidates(const World& world, int group, double minimum, CandidateList& candidates);

/// A vacant cell where resident n would be content, chosen uniformly among the candidates by
/// one draw of Random(count); (0, 0) without any draw when there is none. Resident n still lives
/// in its cell during the search, so it counts as a like neighbour of the vacant cells around it.
TargetCell FindVacantCell(const World& world, int n, double minimum, common::RandomSource& random);

/// The nearest vacant cell to resident n's cell where it would be content, by the distance of
/// the world's neighbourhood on the wrap-around world (four neighbours: rows apart plus columns
/// apart; eight: the larger of the two), each counted the shorter way round. Among several at
/// the same distance one is drawn by Random(count), in the order: rows from the farthest above
/// to the farthest below, within a row columns from left to right; a single one takes no draw.
/// (0, 0) without any draw when there is none.
TargetCell FindNearestCell(const World& world, int n, double minimum, common::RandomSource& random);

/// Any vacant cell, drawn uniformly by one draw of Random(count); (0, 0) when there is none.
TargetCell FindAnyVacantCell(const World& world, common::RandomSource& random);

/// Where resident n goes by `rule`: FindVacantCell, FindNearestCell or FindAnyVacantCell.
TargetCell FindTarget(const World& world, int n, double minimum, MoveRule rule,
                      common::RandomSource& random);

/// Moves resident n into the target cell and shows the move; does nothing at all when the
/// target stands for no cell. A resident that moves with lifetime 0 gets a fresh one. With
/// `lifted`, resident n was lifted (World::Lift) for the search and lands in the target, or back
/// in its own cell when there is none.
void MoveResident(World& world, int n, TargetCell target, common::RandomSource& random,
                  RunView& view, bool lifted = false);

}  // namespace sortgrid
