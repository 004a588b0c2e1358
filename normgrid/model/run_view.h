#pragma once

#include <string_view>

#include "choices.h"

namespace normgrid {

struct RunState;
struct World;

/// What the world and the run need of the window. The window (TForm1) provides it; so do the
/// headless run and the tests.
class RunView {
  public:
    virtual ~RunView() = default;

    /// The choices as values (the window maps its items and boxes through choices.h). A run
    /// reads each where it matters: see RunSimulation.
    virtual Choices Chosen() const = 0;
    /// Whether "Punishment" is checked: what a turn reads of the choices, once per turn, so it
    /// is asked for on its own rather than with all of them.
    virtual bool PunishmentChosen() const { return Chosen().punishment; }

    /// Shows the number in the "Round" field (Edit1), visible at once.
    virtual void ShowRound(int round) = 0;
    /// Shows the number in the "Iteration" field (Edit2), visible at once.
    virtual void ShowIteration(int iteration) = 0;
    /// Appends a line to the run log (Memo1).
    virtual void AppendLog(std::string_view line) = 0;

    /// Clears the map to black (the window's StrategyMap).
    virtual void ClearMap() = 0;
    /// Draws every cell of the map (the window's DrawMap).
    virtual void DrawMap() = 0;
    /// Redraws the cell at (row, column).
    virtual void DrawCell(int row, int column) = 0;

    /// One agent's turn is over (after its cell is drawn): the unit of work that the window's
    /// Speed slider paces.
    virtual void TurnDone() {}
    /// The set-up is over (run.roundCounter 0, after the set-up line), or a round is (after its
    /// round and score lines, before any background mutation).
    virtual void RoundDone(const RunState& /*run*/, const World& /*world*/) {}
};

}  // namespace normgrid
