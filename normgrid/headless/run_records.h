#pragma once

#include <iosfwd>
#include <string>

#include "canvas/canvas.h"
#include "map_drawing.h"
#include "run_state.h"
#include "world.h"

namespace normgrid {

/// The measures table of a run (--stats): the header at once, then a row at the set-up and
/// after every round, as the run reports them (RoundDone).
class StatsTable {
  public:
    explicit StatsTable(std::ostream& out);
    /// Writes the row of the round run.RoundCounter (0: the set-up).
    void RoundDone(const RunState& run, const World& world);

  private:
    std::ostream& out_;
    std::string row_;
};

/// The map as the window draws it during a run, on a picture of its own (--picture): the
/// window's canvas and drawing, fed with the same drawing calls.
class MapPicture {
  public:
    explicit MapPicture(const World& world);

    void StrategyMap() { map_.StrategyMap(); }
    void DrawMap() { map_.DrawMap(); }
    void DrawCell(int row, int column) { map_.DrawCell(row, column); }

    const common::Canvas& Canvas() const { return canvas_; }

  private:
    common::Canvas canvas_;
    MapDrawing map_;
};

}  // namespace normgrid
