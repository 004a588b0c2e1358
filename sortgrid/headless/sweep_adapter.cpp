#include "sweep_adapter.h"

#include "measures.h"
#include "program_adapter.h"
#include "recorded_run.h"

namespace sortgrid {

std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter() {
    auto adapter = std::make_unique<common::experiment::ProgramAdapter<Choices>>(
        "sortgrid", kMeasuresHeader, AppendRunMeasures);
    adapter->Range("rounds", &Choices::rounds, kRoundsChoice, kRoundsRange, "rounds to run")
        .Range("minimum", &Choices::minimum, kMinimumChoice, kMinimumRange,
               "share of like neighbours a resident needs to be content")
        .Switch("lifetime", &Choices::lifeTime, kLifeTimeSwitch,
                "run every round even when nobody moves");
    return adapter;
}

}  // namespace sortgrid
