#pragma once

#include <cstdint>

#include "one_based.h"
#include "world.h"

namespace normgrid {

/// The state of one run, created when the run starts and dropped when it ends; every step of
/// the run reads and writes it.
struct RunState {
    std::int32_t RoundsToRun = 0;
    /// Chance that one strategy position flips in an agent's trial variation.
    double Pmutation = 0.0;
    /// Entropy of the strategy distribution at the last report.
    double Entropy = 0.0;
    /// Set when the current round is to be the last.
    bool StopFlag = false;
    /// The current round, from 1; 0 during set-up.
    std::int32_t RoundCounter = 0;
    /// Agent numbers in the order they take their turns this round: a permutation of 1..2500.
    common::OneBasedArray<std::int32_t, kAgents> VisitingOrder;
    /// Agents this round whose trial variation was kept.
    std::int32_t ChangedCount = 0;
    /// Position 1..2500 within the current round.
    std::int32_t Iteration = 0;
    /// The agent number at that position, and its cell.
    std::int32_t CurrentAgent = 0;
    std::uint8_t CurrentRow = 0;
    std::uint8_t CurrentColumn = 0;
};

}  // namespace normgrid
