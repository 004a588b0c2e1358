#include "run_records.h"

#include <ostream>

namespace sortgrid {

StatsTable::StatsTable(std::ostream& out, double minimum, int block)
    : out_(out), minimum_(minimum), block_(block) {
    out_ << kMeasures.Header() << '\n';
}

void StatsTable::RoundDone(const RunState& run, const World& world) {
    row_.clear();
    kMeasures.AppendRow(row_, recorder_.Measure(run, world, minimum_, block_));
    out_ << row_;
}

}  // namespace sortgrid
