#include "run_records.h"

#include <ostream>

#include "measures.h"

namespace normgrid {

StatsTable::StatsTable(std::ostream& out) : out_(&out) {
    *out_ << kMeasures.Header() << '\n';
}

StatsTable::StatsTable(common::TableRows& rows) : rows_(&rows) {}

void StatsTable::RoundDone(const RunState& run, const World& world) {
    if (rows_ != nullptr) return kMeasures.AppendCells(*rows_, MeasureRound(run, world));
    row_.clear();
    kMeasures.AppendRow(row_, MeasureRound(run, world));
    *out_ << row_;
}

}  // namespace normgrid
