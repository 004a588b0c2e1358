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

// The window's map starts black at its size; each run's set-up clears and draws it whole.
MapPicture::MapPicture(const World& world, const Choices& choices)
    : DrawnPicture(common::PictureSide(choices.size, kMapWidth),
                   common::PictureSide(choices.size, kMapHeight), world) {}

}  // namespace normgrid
