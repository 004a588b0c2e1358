#include "run_records.h"

#include <ostream>

#include "measures.h"

namespace normgrid {

StatsTable::StatsTable(std::ostream& out) : out_(out) {
    out_ << kMeasures.Header() << '\n';
}

void StatsTable::RoundDone(const RunState& run, const World& world) {
    row_.clear();
    kMeasures.AppendRow(row_, MeasureRound(run, world));
    out_ << row_;
}

}  // namespace normgrid
