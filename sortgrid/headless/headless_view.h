#pragma once

#include "choices.h"
#include "run/headless_view_base.h"
#include "run_view.h"

namespace sortgrid {

/// The RunView of a run without a window: the choices from a record, each log line written to
/// a stream, counters and drawing ignored; whoever watches the rounds (OnRoundDone) is told
/// of each.
class HeadlessView : public common::RoundsHeadlessView<RunView, Choices, RunState, World> {
  public:
    HeadlessView(const Choices& choices, std::ostream& log)
        : RoundsHeadlessView(choices, log), minimum_(choices.minimum) {}

    double MinimumChosen() const override { return minimum_; }

    void ClearMap() override {}
    void EraseCell(int, int) override {}
    void DrawResident(int) override {}

  private:
    double minimum_;
};

}  // namespace sortgrid
