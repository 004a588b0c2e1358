#pragma once

#include <string_view>

namespace normgrid {

struct RunState;
struct World;

/// What the world and the run need of the window. The window (TForm1) provides it; so do the
/// headless run and the tests.
class RunView {
  public:
    enum class Choice { Rounds, Pmutation, DimSize, InitialDist };
    enum class Check { Mutation, Punishment };

    virtual ~RunView() = default;

    /// Index, counted from 0, of the chosen item of a choice group.
    virtual int ChosenItem(Choice group) const = 0;
    virtual bool IsChecked(Check box) const = 0;

    /// Shows the number in the "Round" field, visible at once.
    virtual void ShowRound(int round) = 0;
    /// Shows the number in the "Iteration" field, visible at once.
    virtual void ShowIteration(int iteration) = 0;
    /// Appends a line to the run log.
    virtual void AppendLog(std::string_view line) = 0;

    /// Clears the map to black.
    virtual void StrategyMap() = 0;
    /// Draws every cell of the map.
    virtual void DrawMap() = 0;
    /// Redraws the cell at (row, column).
    virtual void DrawCell(int row, int column) = 0;

    /// The set-up is over (run.RoundCounter 0, after the set-up line), or a round is (after its
    /// round and score lines, before any background mutation).
    virtual void RoundDone(const RunState& /*run*/, const World& /*world*/) {}
};

}  // namespace normgrid
