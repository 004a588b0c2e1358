#pragma once

#include <iosfwd>

#include "parameters.h"
#include "run_view.h"

namespace walkflow {

/// The choices of a run without a window; they start as the window's initial choices.
struct HeadlessChoices {
    int stepsItem = kInitialStepsItem;
    int crowdSizeItem = kInitialCrowdSizeItem;
    int crowdFormItem = kInitialCrowdFormItem;
    bool pauseTicked = kInitialPauseTicked;
};

/// The RunView of a run without a window: fixed choices, log lines to a stream, no drawing,
/// no counters, and the confirmation answered at once without a word in the log.
class HeadlessView : public RunView {
  public:
    HeadlessView(HeadlessChoices choices, std::ostream& log);

    int SelectedItem(Choice group) const override;
    bool PauseTicked() const override { return choices_.pauseTicked; }
    void ShowPlacement(int) override {}
    void ShowStep(int) override {}
    void AppendLog(std::string_view line) override;
    void PaintB() override {}
    void DrawInitialPositions() override {}
    void DrawPosition(int, int) override {}
    void EraseWalker(int, int) override {}
    void RedrawWalls() override {}
    void Confirm(std::string_view) override {}

  private:
    HeadlessChoices choices_;
    std::ostream& log_;
};

}  // namespace walkflow
