#pragma once

#include <iosfwd>
#include <string_view>

#include "random_source.h"
#include "run_view.h"
#include "world.h"

namespace sortgrid {

/// The choices of a run, as the item indices of the window's choices; the defaults are the
/// window's initial choices: "Rounds" 50, "Minimum" 0.25, "LifeTime" not checked.
struct Choices {
    int roundsItem = 1;
    int minimumItem = 0;
    bool lifeTime = false;
};

/// The window of a run without one: the choices are fixed, each log line goes to a stream,
/// and the counters and the map show nothing.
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
    void EraseCell(int, int) override {}
    void DrawResident(int) override {}

  private:
    Choices choices_;
    std::ostream& log_;
};

/// One whole run without a window, its log written to `log` line by line.
void RunHeadless(World& world, common::RandomSource& random, const Choices& choices,
                 std::ostream& log);

}  // namespace sortgrid
