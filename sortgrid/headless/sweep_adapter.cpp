#include "sweep_adapter.h"

#include "choices.h"
#include "measures.h"
#include "recorded_run.h"
#include "tables/table_adapter.h"

namespace sortgrid {

std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter() {
    auto adapter = std::make_unique<common::TableAdapter<Choices>>(
        "sortgrid", kParameters, [] { return kMeasures.Columns(); }, AppendRunMeasures,
        kRounds.option);
    // The classic form with a rule it sets, a Maximum below a Minimum, ...: refused before any
    // run rather than at the run.
    adapter->CheckChoicesWith([](const Choices& choices) { return ChoicesConflict(choices); });
    return adapter;
}

}  // namespace sortgrid
