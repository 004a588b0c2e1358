#include "run_records.h"

#include <ostream>

namespace walkflow {

StatsTable::StatsTable(std::ostream& out) : out_(&out) {
    *out_ << kMeasures.Header() << '\n';
}

StatsTable::StatsTable(common::TableRows& rows) : rows_(&rows) {}

void StatsTable::StepDone(const RunState& run, const World& world) {
    if (rows_ != nullptr) return kMeasures.AppendCells(*rows_, recorder_.Measure(run, world));
    row_.clear();
    kMeasures.AppendRow(row_, recorder_.Measure(run, world));
    *out_ << row_;
}

// DrawEmptyCorridor sizes the view and fills it with the ground when a run starts.
CorridorPicture::CorridorPicture(const World& world)
    : DrawnPicture(kViewWidth, kViewHeight, world, kHeadlessGround) {}

}  // namespace walkflow
