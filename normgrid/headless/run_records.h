#pragma once

#include <iosfwd>
#include <string>

#include "choices.h"
#include "core/table_rows.h"
#include "map_drawing.h"
#include "run/map_picture.h"
#include "run_state.h"
#include "world.h"

namespace normgrid {

/// The measures table of a run (--stats): the header at once, then a row at the set-up and
/// after every round, as the run reports them (RoundDone).
class StatsTable {
  public:
    explicit StatsTable(std::ostream& out);
    /// The same rows added to `rows` as values, without the header (a sweep's run).
    explicit StatsTable(common::TableRows& rows);
    /// Writes the row of the round run.roundCounter (0: the set-up).
    void RoundDone(const RunState& run, const World& world);

  private:
    std::ostream* out_ = nullptr;
    common::TableRows* rows_ = nullptr;
    std::string row_;
};

/// The map as the window draws it during a run, on a picture of its own (--picture): the
/// window's canvas and drawing, fed with the same drawing calls.
using MapPicture = common::MapPicture<MapDrawing, kMapWidth, kMapHeight>;

}  // namespace normgrid
