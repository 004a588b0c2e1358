#pragma once

#include "core/random_source.h"
#include "run_state.h"
#include "run_view.h"
#include "world.h"

namespace normgrid {

/// One whole run (the window's Start, BitBtn1Click, calls it): read the parameters, set up a
/// fresh world, run the chosen number of rounds (each: start, 2,500 turns in a shuffled order,
/// report, optional background mutation) and end with "Normal End of Job". The view's choices
/// are read where they matter: "Rounds" and "Pmutation" once at the start, "Initial Dist" and
/// "DimSize" in DefaultValues, "Punishment" once per turn, "Mutation" after each round. An
/// exception thrown by a view call ends the run at once.
void RunSimulation(World& world, common::RandomSource& random, RunView& view);

// The steps of a run, in the order the run takes them.

/// Reseeds the random source, then sets roundsToRun, pmutation and the rules' choices
/// (acceptance, beta, mutation rate, visiting order) from the view's choices.
void ReadParameters(RunState& run, common::RandomSource& random, const RunView& view);
/// A fresh world (DefaultValues), the map cleared and drawn, and the set-up line "0 : <entropy>".
void SetUpRun(RunState& run, World& world, common::RandomSource& random, RunView& view);
/// After a round: pmutation and the rules' choices as the view's choices have them now (a
/// window takes changes to them while paused; a run without a window reads the same values).
void FollowLiveChoices(RunState& run, const RunView& view);
/// Next round number shown, a fresh visitingOrder, changedCount and every Score back to 0.
void StartRound(RunState& run, World& world, common::RandomSource& random, RunView& view);
/// Every agent's turn of the round in the visiting order: VisitAgent, AdjustAgent, DrawCell and
/// TurnDone for each.
void PlayTurns(RunState& run, World& world, common::RandomSource& random, RunView& view);
/// Shows iteration and finds the cell of currentAgent.
void VisitAgent(RunState& run, const World& world, RunView& view);
/// Stop rule, then the round line "<round> : <changed>  <entropy>" and the score line
/// "<score (1,1)>  <score (2,2)> <score (3,2)> " (with its trailing blank).
void ReportRound(RunState& run, const World& world, RunView& view);
/// Flips each position 1..dimSize of every strategy with probability `rate` (the run's
/// mutationRate; the original's 0.005), Row outer, Column inner, position innermost: one draw
/// each.
void BackgroundMutation(World& world, common::RandomSource& random,
                        double rate = kBackgroundMutationRate);
/// Appends "Normal End of Job".
void EndOfJob(RunView& view);

}  // namespace normgrid
