#pragma once

#include <string_view>

namespace sortgrid {

struct RunState;
class World;

/// What the world, the moves and the run need of the window. The window (TForm1) provides it;
/// so do the headless run and the tests.
class RunView {
  public:
    enum class Choice { Rounds, Minimum };
    enum class Check { LifeTime };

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
    /// Draws every resident at its cell.
    virtual void DrawMap() = 0;
    /// Paints the cell at (row, column) black.
    virtual void EraseCell(int row, int column) = 0;
    /// Draws resident `resident` at the cell its record names.
    virtual void DrawResident(int resident) = 0;

    /// The set-up is over (run.roundCounter 0), or a round is (after its round line).
    virtual void RoundDone(const RunState& /*run*/, const World& /*world*/) {}
};

}  // namespace sortgrid
