#include "run_records.h"

#include <ostream>

namespace sortgrid {

StatsTable::StatsTable(std::ostream& out, double minimum) : out_(out), minimum_(minimum) {
    out_ << kMeasuresHeader << '\n';
}

void StatsTable::RoundDone(const RunState& run, const World& world) {
    row_.clear();
    AppendMeasuresRow(row_, recorder_.Measure(run, world, minimum_));
    out_ << row_;
}

// The window's map starts black at its size; each run's set-up clears and draws it whole.
MapPicture::MapPicture(const World& world) : canvas_(kMapWidth, kMapHeight), map_(canvas_, world) {}

}  // namespace sortgrid
