#include "run.h"

#include <cmath>
#include <utility>

#include "parameters.h"
#include "placement.h"
#include "run_view.h"
#include "walking_step.h"

namespace walkflow {
namespace {

// Walker number v of the visiting order as (crowd, walker).
WalkerId FromVisitingNumber(const World& world, int number) {
    // With crowdSize 50, number 50 is walker 50 of crowd 1 and number 51 is walker 1 of crowd 2.
    return number <= world.crowdSize ? WalkerId{1, number} : WalkerId{2, number - world.crowdSize};
}

void TakeTurn(World& world, RunState& run, common::RandomSource& random, RunView& view,
              WalkerId id) {
    // Must precede the step: it leaves obstacles and pressures in run.scratch for this same
    // walker's free-step search.
    const SideChoice side = ChooseSide(world, run, random, id.crowd, id.walker);
    StepWalker(world, run, random, view, id.crowd, id.walker, side);
    CheckExit(world, run, random, view, id.crowd, id.walker);
}

}  // namespace

void RunSimulation(World& world, common::RandomSource& random, RunView& view) {
    RunState run;
    RunSimulation(world, random, view, run);
}

void RunSimulation(World& world, common::RandomSource& random, RunView& view, RunState& run) {
    // This also resets nearSearch, so a caller wanting another search calls Initialize, sets it,
    // then calls Walking.
    run = RunState{};
    view.AppendLog(kJobStartLine);
    Initialize(world, run, random, view);
    Walking(world, run, random, view);
    view.AppendLog(kNormalEndLine);
}

void Initialize(World& world, RunState& run, common::RandomSource& random, RunView& view) {
    view.AppendLog(kInitializeStartLine);
    // The parameters first: the cleared view draws the walls where the corridor's width puts
    // them.
    ReadParameters(world, run, random, view);
    view.ClearView();
    GetInitialPositions(world, random, view);
    view.AppendLog(kPlacementEndLine);
    view.DrawInitialPositions();
    view.StepDone(run, world);
    MakeVisitingOrder(world, run, random);
    view.AppendLog(kInitializeEndLine);
}

void MakeVisitingOrder(const World& world, RunState& run, common::RandomSource& random) {
    const int count = kCrowds * world.crowdSize;
    for (int i = 1; i <= count; ++i) run.visitingOrder[i] = i;
    for (int i = count; i >= 2; --i) {
        // r < 1 with 53 bits keeps r * i below i after rounding, so p stays in 1..i.
        const int p = static_cast<int>(std::floor(random.Uniform() * i)) + 1;
        // For i = 4 and a draw of 0.6, p is floor(2.4) + 1 = 3, so entries 4 and 3 swap.
        std::swap(run.visitingOrder[i], run.visitingOrder[p]);
    }
}

void Walking(World& world, RunState& run, common::RandomSource& random, RunView& view) {
    view.AppendLog(kWalkingStartLine);
    run.stepCounter = 0;
    run.indexedStep = 0;
    const int walkers = kCrowds * world.crowdSize;
    do {
        if (view.Chosen().pause && run.stepCounter == kPauseAfterStep) view.Confirm(kPauseQuestion);
        ++run.stepCounter;
        view.ShowStep(run.stepCounter);
        if (world.crowdForm == CrowdForm::Inflow) EnterWalkers(world, run, random, view);
        for (int i = 1; i <= walkers; ++i) {
            const WalkerId id = FromVisitingNumber(world, run.visitingOrder[i]);
            if (!run.finished[id.crowd][id.walker]) TakeTurn(world, run, random, view, id);
        }
        view.RedrawWalls();
        view.StepDone(run, world);
    } while (run.stepCounter < run.stepsToRun);
    view.AppendLog(kWalkingEndLine);
}

}  // namespace walkflow
