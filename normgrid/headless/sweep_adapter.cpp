#include "sweep_adapter.h"

#include "measures.h"
#include "program_adapter.h"
#include "recorded_run.h"

namespace normgrid {

std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter() {
    auto adapter = std::make_unique<common::experiment::ProgramAdapter<Choices>>(
        "normgrid", kMeasuresHeader, AppendRunMeasures);
    adapter->Range("rounds", &Choices::rounds, kRoundsChoice, kRoundsRange, "rounds to run")
        .Range("pmutation", &Choices::pmutation, kPmutationChoice, kPmutationRange,
               "chance that a position flips in a trial variation")
        .Choice("dimsize", &Choices::dimSize, kDimSizeChoice, "strategy positions that take part")
        .Range("initial-dist", &Choices::initialDist, kInitialDistChoice, kInitialDistRange,
               "chance that an initial strategy bit is 0")
        .Switch("mutation", &Choices::mutation, kMutationSwitch,
                "background mutation after every round")
        .Switch("punishment", &Choices::punishment, kPunishmentSwitch,
                "agents punish disagreeing neighbours")
        .Range("size", &Choices::size, kSizeChoice, kSizeRange, "side of the world in cells")
        .Choice("neighbourhood", &Choices::neighbourhood, kNeighbourhoodChoice,
                "four side cells or eight surrounding cells");
    return adapter;
}

}  // namespace normgrid
