#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run_view.h"

namespace sortgrid::testing {

/// A window stand-in: fixed choices, the log lines collected, and every counter and drawing
/// call recorded in the order it came.
class FakeView : public RunView {
  public:
    // The choices, as values: one round, Minimum 0.25, "LifeTime" not checked.
    int rounds = 1;
    double minimum = 0.25;
    bool lifeTime = false;
    /// The world's choices (size, vacancies, ...); its rounds, minimum and lifeTime are those
    /// above.
    Choices world;

    std::vector<std::string> log;
    std::vector<int> roundsShown;
    std::vector<int> iterationsShown;
    std::vector<std::string> drawing;  // "clear", "map", "erase r c", "draw n"

    Choices Chosen() const override {
        Choices chosen = world;
        chosen.rounds = rounds;
        chosen.minimum = minimum;
        chosen.lifeTime = lifeTime;
        return chosen;
    }
    void ShowRound(int round) override { roundsShown.push_back(round); }
    void ShowIteration(int iteration) override { iterationsShown.push_back(iteration); }
    void AppendLog(std::string_view line) override { log.emplace_back(line); }
    void ClearMap() override { drawing.push_back("clear"); }
    void DrawMap() override { drawing.push_back("map"); }
    void EraseCell(int row, int column) override {
        drawing.push_back("erase " + std::to_string(row) + " " + std::to_string(column));
    }
    void DrawResident(int resident) override {
        drawing.push_back("draw " + std::to_string(resident));
    }
};

}  // namespace sortgrid::testing
