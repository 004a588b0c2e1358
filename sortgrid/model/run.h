#pragma once

#include "core/random_source.h"
#include "run_state.h"
#include "run_view.h"
#include "world.h"

namespace sortgrid {

/// One whole run (the window's Start, BitBtn1Click, calls it): read the rounds, place a fresh
/// population, play rounds until a stop rule holds, and close the log with "Normal End of Job".
void RunSimulation(World& world, common::RandomSource& random, RunView& view);

/// Reseeds the random source and reads the number of rounds from the window.
void ReadRounds(RunState& run, common::RandomSource& random, const RunView& view);
/// Gives the world the chosen shape and contentment rule, places a fresh population, draws it,
/// and sets the run to before its first round.
void SetUpRun(RunState& run, World& world, common::RandomSource& random, RunView& view);
/// Counts and shows the new round, shuffles the visiting order and clears the movers' count.
/// Before a round: the contentment rule as the view's choices have it now (a window takes
/// changes to it while paused; a run without a window reads the same rule).
void FollowRule(World& world, const RunView& view);
void StartRound(RunState& run, common::RandomSource& random, RunView& view);
/// The visit at position `run.iteration`: shows the position, counts the resident's lifetime
/// down, and sends it to a new cell when it is not content or its lifetime has run out.
void VisitResident(RunState& run, World& world, common::RandomSource& random, RunView& view);
/// Applies the stop rules and writes the round line "round : movers": the chosen number of
/// rounds; without "LifeTime", a round in which nobody set out to move; with "until settled", a
/// round in which nobody moved (whoever set out found no cell).
void ReportRound(RunState& run, RunView& view);
void EndOfJob(RunView& view);

}  // namespace sortgrid
