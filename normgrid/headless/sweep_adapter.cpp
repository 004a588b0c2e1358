#include "sweep_adapter.h"

#include "choices.h"
#include "measures.h"
#include "recorded_run.h"
#include "tables/table_adapter.h"

namespace normgrid {

std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter() {
    return std::make_unique<common::TableAdapter<Choices>>(
        "normgrid", kParameters, [] { return kMeasures.Columns(); }, AppendRunMeasures,
        kRounds.option);
}

}  // namespace normgrid
