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
    // The choices, as values; they start as the window's initial ones.
    int rounds = Choices{}.rounds;
    double pmutation = Choices{}.pmutation;
    int dimSize = Choices{}.dimSize;
    double initialDist = Choices{}.initialDist;
    bool mutation = false;
    bool punishment = false;
    int size = Choices{}.size;
    Neighbourhood neighbourhood = Choices{}.neighbourhood;
    double mutationRate = Choices{}.mutationRate;
    Acceptance acceptance = Choices{}.acceptance;
    double beta = Choices{}.beta;
    common::VisitingOrderKind visitingOrder = Choices{}.visitingOrder;

    std::vector<std::string> log;
    std::vector<int> roundsShown;
    std::vector<int> iterationsShown;
    std::vector<std::pair<int, int>> cellsDrawn;
    int mapsCleared = 0;
    int mapsDrawn = 0;

    Choices Chosen() const override {
        return {rounds, pmutation,     dimSize,      initialDist, mutation, punishment,
                size,   neighbourhood, mutationRate, acceptance,  beta,     visitingOrder};
    }
    void ShowRound(int round) override { roundsShown.push_back(round); }
    void ShowIteration(int iteration) override { iterationsShown.push_back(iteration); }
    void AppendLog(std::string_view line) override { log.emplace_back(line); }
    void ClearMap() override { ++mapsCleared; }
    void DrawMap() override { ++mapsDrawn; }
    void DrawCell(int row, int column) override { cellsDrawn.emplace_back(row, column); }
};

}  // namespace normgrid::testing
