#include "run_records.h"

#include <ostream>

namespace sortgrid {

StatsTable::StatsTable(std::ostream& out, double minimum, int block)
    : out_(&out), minimum_(minimum), block_(block) {
    *out_ << kMeasures.Header() << '\n';
}

StatsTable::StatsTable(common::TableRows& rows, double minimum, int block)
    : rows_(&rows), minimum_(minimum), block_(block) {}

void StatsTable::RoundDone(const RunState& run, const World& world) {
    if (rows_ != nullptr)
        return kMeasures.AppendCells(*rows_, recorder_.Measure(run, world, minimum_, block_));
    row_.clear();
    kMeasures.AppendRow(row_, recorder_.Measure(run, world, minimum_, block_));
    *out_ << row_;
}

}  // namespace sortgrid
