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

namespace normgrid {

/// The view of a run without a window that also draws the map as the window draws it, on a
/// picture of its own (--picture). A plain run keeps the plain HeadlessView.
class DrawingView : public common::MapDrawingView<HeadlessView, MapPicture> {
  public:
    using MapDrawingView::MapDrawingView;

    void DrawCell(int row, int column) override { Drawing().DrawCell(row, column); }
};

/// What the grid programs' shared run without a window (run/grid_run.h) takes of normgrid.
struct GridProgram {
    static constexpr std::string_view kName = "normgrid";
    static constexpr std::string_view kGridValues = normgrid::kGridValues;
    static constexpr const auto& kMeasures = normgrid::kMeasures;
    using Choices = normgrid::Choices;
    using World = normgrid::World;
    using RunState = normgrid::RunState;
    using View = HeadlessView;
    using DrawingView = normgrid::DrawingView;
    using Picture = MapPicture;

    static StatsTable Stats(std::ostream& table, const Choices&) { return StatsTable(table); }
    static StatsTable Stats(common::TableRows& rows, const Choices&) { return StatsTable(rows); }
    /// The last round always: the grid is of the world as the measures see it, after the
    /// round's turns, before any background mutation.
    static bool LastRound(const RunState& run, const Choices& choices) {
        return run.roundCounter == choices.rounds;
    }
    /// The strategy's code and the round's score.
    static void GridCell(const World& world, int row, int column, std::int64_t* values);
    static void Run(World& world, common::RandomSource& random, View& view);
};

/// For a sweep of many runs: one whole run with `choices` on a random source pinned to `seed`,
/// without a log; adds the rows of its measures table (round 0 first, in the columns of
/// kMeasures.Columns()) to `rows` as values.
void AppendRunMeasures(const Choices& choices, std::uint64_t seed, common::TableRows& rows);

}  // namespace normgrid
