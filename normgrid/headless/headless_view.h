#pragma once

#include "choices.h"
#include "run/headless_view_base.h"
#include "run_view.h"

namespace normgrid {

/// The RunView of a run without a window: the choices from a record, each log line written to
/// a stream, counters and drawing ignored; whoever watches the rounds (OnRoundDone) is told
/// of each.
class HeadlessView : public common::RoundsHeadlessView<RunView, Choices, RunState, World> {
  public:
    using RoundsHeadlessView::RoundsHeadlessView;

    bool PunishmentChosen() const override { return ChoicesRead().punishment; }

    void ClearMap() override {}
    void DrawCell(int, int) override {}
};

}  // namespace normgrid
