#include "sweep_adapter.h"

#include "measures.h"
#include "program_adapter.h"
#include "recorded_run.h"

namespace walkflow {

std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter() {
    auto adapter = std::make_unique<common::experiment::ProgramAdapter<Choices>>(
        "walkflow", kMeasuresHeader, AppendRunMeasures);
    adapter->Range("steps", &Choices::steps, kStepsChoice, kStepsRange, "steps of the run")
        .Range("crowd-size", &Choices::crowdSize, kCrowdSizeChoice, kCrowdSizeRange,
               "walkers per crowd")
        .Choice("crowd-form", &Choices::crowdForm, kCrowdFormChoice,
                "one-shot: walkers leave past the far end; cycle: they re-enter")
        .Unticking("no-pause", &Choices::pause, kPauseSwitch, "untick \"pause\"");
    return adapter;
}

}  // namespace walkflow
