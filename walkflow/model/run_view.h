#pragma once

#include <string_view>

#include "choices.h"

namespace walkflow {

struct RunState;
struct World;

/// What the crowds, the walking step and the run need of the window. The window (TForm1)
/// provides it; so do the headless run and the tests.
class RunView {
  public:
    virtual ~RunView() = default;

    /// The choices as values (the window maps its items and box through choices.h). A run
    /// reads "Steps", "Crowd Size" and "Crowd Form" once at its start and "pause" before every
    /// step.
    virtual Choices Chosen() const = 0;

    /// Shows the number of the walker being placed (Edit2), visible at once.
    virtual void ShowPlacement(int walker) = 0;
    /// Shows the step number (Edit1), visible at once.
    virtual void ShowStep(int step) = 0;
    /// Appends a line to the run log (Memo1).
    virtual void AppendLog(std::string_view line) = 0;

    /// Clears the view: 400 x 500 pixels, blank, with the two corridor walls (the window's
    /// PaintB).
    virtual void ClearView() = 0;
    /// Draws walkers 1..CrowdSize of both crowds at their positions.
    virtual void DrawInitialPositions() = 0;
    /// Draws the walker at its current position in its crowd's colour.
    virtual void DrawPosition(int crowd, int walker) = 0;
    /// Paints the walker's disc at its current position over in the ground colour.
    virtual void EraseWalker(int crowd, int walker) = 0;
    /// Draws the two corridor walls again (at the end of every step).
    virtual void RedrawWalls() = 0;
    /// Shows a modal box with `text` and the buttons Yes, No and Cancel; returns when the user
    /// closes it. The answer is not used.
    virtual void Confirm(std::string_view text) = 0;

    /// The start positions are drawn (run.stepCounter 0), or a step is over (after every
    /// walker's turn and the walls): the unit of work that the window's Speed slider paces.
    virtual void StepDone(const RunState& /*run*/, const World& /*world*/) {}
};

}  // namespace walkflow
