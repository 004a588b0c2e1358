#pragma once

#include <string_view>

#include "choices.h"

namespace sortgrid {

struct RunState;
class World;

/// What the world, the moves and the run need of the window. The window (TForm1) provides it;
/// so do the headless run and the tests.
class RunView {
  public:
    virtual ~RunView() = default;

    /// The choices as values (the window maps its items and box through choices.h). A run
    /// reads "Rounds" once at its start, "Minimum" at every visit and "LifeTime" after every
    /// round.
    virtual Choices Chosen() const = 0;
    /// The Minimum chosen: what a visit reads of the choices, once per visit, so it is asked
    /// for on its own rather than with all of them.
    virtual double MinimumChosen() const { return Chosen().minimum; }

    /// Shows the number in the "Round" field (Edit1), visible at once.
    virtual void ShowRound(int round) = 0;
    /// Shows the number in the "Iteration" field (Edit2), visible at once.
    virtual void ShowIteration(int iteration) = 0;
    /// Appends a line to the run log (Memo1).
    virtual void AppendLog(std::string_view line) = 0;

    /// Clears the map to black.
    virtual void ClearMap() = 0;
    /// Draws every resident at its cell (the window's DrawMap).
    virtual void DrawMap() = 0;
    /// Paints the cell at (row, column) black.
    virtual void EraseCell(int row, int column) = 0;
    /// Draws resident `resident` at the cell its record names.
    virtual void DrawResident(int resident) = 0;

    /// One resident's visit is over (after any move it made): the unit of work that the
    /// window's Speed slider paces.
    virtual void VisitDone() {}
    /// The set-up is over (run.roundCounter 0, the population placed and drawn), or a round is
    /// (after its round line).
    virtual void RoundDone(const RunState& /*run*/, const World& /*world*/) {}
};

}  // namespace sortgrid
