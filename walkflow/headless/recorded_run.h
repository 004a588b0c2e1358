#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "choices.h"
#include "core/table_rows.h"
#include "headless_view.h"
#include "run_records.h"

namespace walkflow {

/// The view of a run without a window that also draws the corridor view as the window draws
/// it, on a picture of its own (--picture). A plain run keeps the plain HeadlessView.
class DrawingView : public HeadlessView {
  public:
    DrawingView(const Choices& choices, std::ostream& log, CorridorPicture& picture)
        : HeadlessView(choices, log), picture_(picture) {}

    void ClearView() override { picture_.Draw().DrawEmptyCorridor(); }
    void DrawInitialPositions() override { picture_.Draw().DrawInitialPositions(); }
    void DrawPosition(int crowd, int walker) override {
        picture_.Draw().DrawPosition(crowd, walker);
    }
    void EraseWalker(int crowd, int walker) override { picture_.Draw().EraseWalker(crowd, walker); }
    void RedrawWalls() override { picture_.Draw().RedrawWalls(); }

  private:
    CorridorPicture& picture_;
};

/// For a sweep of many runs: one whole run with `choices` on a random source pinned to `seed`,
/// without a log; adds the rows of its measures table (step 0 first, in the columns of
/// kMeasures.Columns()) to `rows` as values.
void AppendRunMeasures(const Choices& choices, std::uint64_t seed, common::TableRows& rows);

}  // namespace walkflow
