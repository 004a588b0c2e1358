#pragma once

#include <iosfwd>
#include <string>

#include "canvas/drawn_picture.h"
#include "core/table_rows.h"
#include "corridor_view.h"
#include "measures.h"
#include "run_state.h"
#include "world.h"

namespace walkflow {

/// The measures table of a run (--stats): the header at once, then a row at the start
/// positions and after every step (StepDone).
class StatsTable {
  public:
    explicit StatsTable(std::ostream& out);
    /// The same rows added to `rows` as values, without the header (a sweep's run).
    explicit StatsTable(common::TableRows& rows);
    /// Writes the row of step run.stepCounter (0: the start positions).
    void StepDone(const RunState& run, const World& world);

  private:
    std::ostream* out_ = nullptr;
    common::TableRows* rows_ = nullptr;
    MeasuresRecorder recorder_;
    std::string row_;
};

/// The ground of the corridor view without a window: white, the window colour of Qt's default
/// palette, which the window takes its ground from.
inline constexpr common::Colour kHeadlessGround = common::colours::kWhite;

/// The corridor view as the window draws it during a run, on a picture of its own (--picture):
/// the window's canvas and drawing, fed with the same drawing calls.
class CorridorPicture : public common::DrawnPicture<CorridorView> {
  public:
    explicit CorridorPicture(const World& world);
};

}  // namespace walkflow
