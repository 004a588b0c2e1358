#pragma once

#include <string>
#include <utility>
#include <vector>

#include "choices.h"
#include "run_view.h"

namespace normgrid::testing {

/// A RunView with fixed choices that records what the run shows and logs.
class FakeRunView : public RunView {
  public:
    int rounds = kDefaultRoundsItem;
    int pmutation = kDefaultPmutationItem;
    int dimSize = kDefaultDimSizeItem;
    int initialDist = kDefaultInitialDistItem;
    bool mutation = false;
    bool punishment = false;

    std::vector<std::string> log;
    std::vector<int> roundsShown;
    std::vector<int> iterationsShown;
    std::vector<std::pair<int, int>> cellsDrawn;
    int mapsCleared = 0;
    int mapsDrawn = 0;

    int ChosenItem(Choice group) const override {
        switch (group) {
            case Choice::Rounds:
                return rounds;
            case Choice::Pmutation:
                return pmutation;
            case Choice::DimSize:
                return dimSize;
            case Choice::InitialDist:
                return initialDist;
        }
        return 0;
    }
    bool IsChecked(Check box) const override {
        return box == Check::Mutation ? mutation : punishment;
    }
    void ShowRound(int round) override { roundsShown.push_back(round); }
    void ShowIteration(int iteration) override { iterationsShown.push_back(iteration); }
    void AppendLog(std::string_view line) override { log.emplace_back(line); }
    void StrategyMap() override { ++mapsCleared; }
    void DrawMap() override { ++mapsDrawn; }
    void DrawCell(int row, int column) override { cellsDrawn.emplace_back(row, column); }
};

}  // namespace normgrid::testing
