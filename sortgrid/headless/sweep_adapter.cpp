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
                "run every round even when nobody moves")
        .Range("size", &Choices::size, kSizeChoice, kSizeRange, "side of the world in cells")
        .Range("vacancies", &Choices::vacancies, kVacanciesChoice, kVacanciesRange,
               "share of cells left vacant")
        .Range("group-share", &Choices::groupShare, kGroupShareChoice, kGroupShareRange,
               "chance that a resident belongs to group 1")
        .Choice("neighbourhood", &Choices::neighbourhood, kNeighbourhoodChoice,
                "four side cells or eight surrounding cells")
        .Choice("like-share-of", &Choices::likeShareOf, kLikeShareOfChoice,
                "share over all neighbour cells or over occupied ones")
        .Switch("until-settled", &Choices::untilSettled, kUntilSettledSwitch,
                "end the run after the first round without a move");
    return adapter;
}

}  // namespace sortgrid
