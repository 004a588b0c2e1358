#pragma once

#include <iosfwd>
#include <string>

#include "choices.h"
#include "core/table_rows.h"
#include "map_drawing.h"
#include "measures.h"
#include "run.h"
#include "run/map_picture.h"
#include "world.h"

namespace sortgrid {

/// The measures table of a run (--stats): the header at once, then a row at the set-up and
/// after every round, as the run reports them (RoundDone).
class StatsTable {
  public:
    /// `minimum` is the run's Minimum, at which `content` is judged; `block` the side of the
    /// blocks of the block indices.
    StatsTable(std::ostream& out, double minimum, int block = 5);
    /// The same rows added to `rows` as values, without the header (a sweep's run).
    StatsTable(common::TableRows& rows, double minimum, int block = 5);
    /// Writes the row of the round run.roundCounter (0: the set-up).
    void RoundDone(const RunState& run, const World& world);

  private:
    std::ostream* out_ = nullptr;
    common::TableRows* rows_ = nullptr;
    double minimum_;
    int block_;
    MeasuresRecorder recorder_;
    std::string row_;
};

/// The map as the window draws it during a run, on a picture of its own (--picture): the
/// window's canvas and drawing, fed with the same drawing calls.
using MapPicture = common::MapPicture<MapDrawing, kMapWidth, kMapHeight>;

}  // namespace sortgrid
