#pragma once

#include <cstdint>

#include "choices.h"
#include "core/one_based.h"
#include "core/visiting_order.h"
#include "world.h"

namespace normgrid {

/// The state of one run, created when the run starts and dropped when it ends; every step of
/// the run reads and writes it.
struct RunState {
    std::int32_t roundsToRun = 0;
    /// Chance that one strategy position flips in an agent's trial variation.
    double pmutation = 0.0;
    /// The rules' choices for the run, read with the parameters.
    Acceptance acceptance = Acceptance::Strict;
    double beta = 1.0;
    double mutationRate = kBackgroundMutationRate;
    common::VisitingOrderKind visitingOrderKind = common::VisitingOrderKind::Swaps;
    /// Entropy of the strategy distribution at the last report.
    double entropy = 0.0;
    /// Set when the current round is to be the last.
    bool stopFlag = false;
    /// The current round, from 1; 0 during set-up.
    std::int32_t roundCounter = 0;
    /// Agent numbers in the order they take their turns this round: a permutation of
    /// 1..side x side.
    common::OneBasedVector<std::int32_t> visitingOrder;
    /// Agents this round whose trial variation was kept.
    std::int32_t changedCount = 0;
    /// The first round of the rounds without a kept variation that lead up to the current one
    /// (the round in which the grid froze); 0 when the current round kept one.
    std::int32_t frozenRound = 0;
    /// Position 1..side x side within the current round.
    std::int32_t iteration = 0;
    /// The agent number at that position, and its cell.
    std::int32_t currentAgent = 0;
    std::int32_t currentRow = 0;
    std::int32_t currentColumn = 0;
};

}  // namespace normgrid
