#pragma once

#include <ostream>

#include "choices.h"
#include "run_view.h"

namespace normgrid {

/// The window's choices as a record: item indices counted from 0 and the two check boxes,
/// starting with what the window shows when it opens.
struct Choices {
    int Rounds = kDefaultRoundsItem;
    int Pmutation = kDefaultPmutationItem;
    int DimSize = kDefaultDimSizeItem;
    int InitialDist = kDefaultInitialDistItem;
    bool Mutation = kDefaultMutationOn;
    bool Punishment = kDefaultPunishmentOn;
};

/// The RunView of a run without a window: choices from a record, each log line written to a
/// stream, counters and drawing ignored.
class HeadlessView : public RunView {
  public:
    HeadlessView(const Choices& choices, std::ostream& log) : choices_(choices), log_(log) {}

    int ChosenItem(Choice group) const override;
    bool IsChecked(Check box) const override;

    void ShowRound(int) override {}
    void ShowIteration(int) override {}
    void AppendLog(std::string_view line) override;

    void StrategyMap() override {}
    void DrawMap() override {}
    void DrawCell(int, int) override {}

  private:
    Choices choices_;
    std::ostream& log_;
};

}  // namespace normgrid
