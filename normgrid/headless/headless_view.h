#pragma once

#include "choices.h"
#include "headless_view_base.h"
#include "run_view.h"

namespace normgrid {

/// The RunView of a run without a window: the choices from a record, each log line written to
/// a stream, counters and drawing ignored; whoever watches the rounds (OnRoundDone) is told
/// of each.
class HeadlessView : public common::RoundsHeadlessView<RunView, Choices, RunState, World> {
  public:
    explicit HeadlessView(const Choices& choices, std::ostream& log)
        : RoundsHeadlessView(choices, log), punishment_(choices.punishment) {}

    bool PunishmentChosen() const override { return punishment_; }

    void StrategyMap() override {}
    void DrawCell(int, int) override {}

  private:
    bool punishment_;
};

}  // namespace normgrid
