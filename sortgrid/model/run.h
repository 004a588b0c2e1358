#pragma once

#include <array>
#include <cstdint>

#include "one_based.h"
#include "random_source.h"
#include "run_view.h"
#include "world.h"

namespace sortgrid {

/// Rounds of a run by the item index of the "Rounds" choice ("1", "50", "100", "200").
inline constexpr std::array<int, 4> kRoundsChoices = {1, 50, 100, 200};

/// The state of one run, created when Start is pressed and gone when the run ends.
struct RunState {
    int roundsToRun = 0;
    bool stopFlag = false;  // the run ends after the current round
    int roundCounter = 0;   // the current round, from 1; 0 before the first
    common::OneBasedArray<std::int32_t, kResidents> visitingOrder;
    int movedCount = 0;  // residents that set out to move in the current round
    int iteration = 0;   // the position in the visiting order being visited
    int currentResident = 0;
    TargetCell targetCell;
};

/// One whole run, as a click on Start performs it: read the rounds, place a fresh population,
/// play rounds until a stop rule holds, and close the log with "Normal End of Job".
void BitBtn1Click(World& world, common::RandomSource& random, RunView& view);

/// Reseeds the random source and reads the number of rounds from the window.
void ReadRounds(RunState& run, common::RandomSource& random, const RunView& view);
/// Places a fresh population, draws it, and sets the run to before its first round.
void SetUpRun(RunState& run, World& world, common::RandomSource& random, RunView& view);
/// Counts and shows the new round, shuffles the visiting order and clears the movers' count.
void StartRound(RunState& run, common::RandomSource& random, RunView& view);
/// The visit at position `run.iteration`: shows the position, counts the resident's lifetime
/// down, and sends it to a new cell when it is not content or its lifetime has run out.
void VisitResident(RunState& run, World& world, common::RandomSource& random, RunView& view);
/// Applies the stop rules and writes the round line "round : movers".
void ReportRound(RunState& run, RunView& view);
void EndOfJob(RunView& view);

}  // namespace sortgrid
