#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "choices.h"
#include "run/grid_export.h"
#include "headless_view.h"
#include "movie/run_movie.h"
#include "run/run_outputs.h"
#include "core/random_source.h"
#include "core/table_rows.h"
#include "run_records.h"

namespace sortgrid {

/// The view of a run without a window that also draws the map as the window draws it, on a
/// picture of its own (--picture). A plain run keeps the plain HeadlessView.
class DrawingView : public HeadlessView {
  public:
    DrawingView(const Choices& choices, std::ostream& log, MapPicture& picture)
        : HeadlessView(choices, log), picture_(picture) {}

    void ClearMap() override { picture_.Draw().ClearMap(); }
    void DrawMap() override { picture_.Draw().DrawMap(); }
    void EraseCell(int row, int column) override { picture_.Draw().EraseCell(row, column); }
    void DrawResident(int resident) override { picture_.Draw().DrawResident(resident); }

  private:
    MapPicture& picture_;
};

/// One whole run without a window on `random`, its log to `log`, that also writes the outputs
/// of `files` (opened by the caller): the measures table as the rounds end, the map after the
/// run. Returns RunOutputFiles::Finish's status.
int RunWithOutputs(const Choices& choices, common::RandomSource& random,
                   common::RunOutputFiles& files, common::RunMovie* movie, std::ostream& log,
                   std::ostream& err, common::GridOutput* grid = nullptr);

/// For a sweep of many runs: one whole run with `choices` on a random source pinned to `seed`,
/// without a log; adds the rows of its measures table (round 0 first, in the columns of
/// kMeasures.Columns()) to `rows` as values.
void AppendRunMeasures(const Choices& choices, std::uint64_t seed, common::TableRows& rows);

}  // namespace sortgrid
