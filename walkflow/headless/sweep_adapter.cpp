#include "sweep_adapter.h"

#include "choices.h"
#include "measures.h"
#include "recorded_run.h"
#include "tables/table_adapter.h"

namespace walkflow {

std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter() {
    return std::make_unique<common::TableAdapter<Choices>>(
        "walkflow", kParameters, [] { return kMeasures.Columns(); }, AppendRunMeasures,
        kSteps.option);
}

}  // namespace walkflow
