#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "choices.h"
#include "core/random_source.h"
#include "core/table_rows.h"
#include "headless_run.h"
#include "headless_view.h"
#include "measures.h"
#include "run/headless_view_base.h"
#include "run_records.h"
#include "run_state.h"
#include "world.h"

namespace sortgrid {

/// The view of a run without a window that also draws the map as the window draws it, on a
/// picture of its own (--picture). A plain run keeps the plain HeadlessView.
class DrawingView : public common::MapDrawingView<HeadlessView, MapPicture> {
  public:
    using MapDrawingView::MapDrawingView;

    void EraseCell(int row, int column) override { Drawing().EraseCell(row, column); }
    void DrawResident(int resident) override { Drawing().DrawResident(resident); }
};

/// What the grid programs' shared run without a window (run/grid_run.h) takes of sortgrid.
struct GridProgram {
    static constexpr std::string_view kName = "sortgrid";
    static constexpr std::string_view kGridValues = sortgrid::kGridValues;
    static constexpr const auto& kMeasures = sortgrid::kMeasures;
    using Choices = sortgrid::Choices;
    using World = sortgrid::World;
    using RunState = sortgrid::RunState;
    using View = HeadlessView;
    using DrawingView = sortgrid::DrawingView;
    using Picture = MapPicture;

    static StatsTable Stats(std::ostream& table, const Choices& choices) {
        return StatsTable(table, choices.minimum, choices.blockSize);
    }
    static StatsTable Stats(common::TableRows& rows, const Choices& choices) {
        return StatsTable(rows, choices.minimum, choices.blockSize);
    }
    /// The run's last round (its stop rules have spoken by now) always: the grid is of the world
    /// as the measures see it, after the round's visits.
    static bool LastRound(const RunState& run, const Choices&) { return run.stopFlag; }
    /// The group of the resident living there and the visits left of its lifetime (0 and 0 in
    /// a vacant cell).
    static void GridCell(const World& world, int row, int column, std::int64_t* values);
    static void Run(World& world, common::RandomSource& random, View& view);
};

/// For a sweep of many runs: one whole run with `choices` on a random source pinned to `seed`,
/// without a log; adds the rows of its measures table (round 0 first) to `rows` as values.
/// Throws std::invalid_argument when the choices do not fit together (ChoicesConflict).
void AppendRunMeasures(const Choices& choices, std::uint64_t seed, common::TableRows& rows);

}  // namespace sortgrid
