#pragma once

#include <string_view>

namespace walkflow {

struct RunState;
struct World;

/// What the crowds, the walking step and the run need of the window. The window (TForm1)
/// provides it; so do the headless run and the tests.
class RunView {
  public:
    enum class Choice { Steps, CrowdSize, CrowdForm };

    virtual ~RunView() = default;

    /// Index, counted from 0, of the selected item of a choice group.
    virtual int SelectedItem(Choice group) const = 0;
    /// Whether the "pause" box is ticked.
    virtual bool PauseTicked() const = 0;

    /// Shows the number of the walker being placed, visible at once.
    virtual void ShowPlacement(int walker) = 0;
    /// Shows the step number, visible at once.
    virtual void ShowStep(int step) = 0;
    /// Appends a line to the run log.
    virtual void AppendLog(std::string_view line) = 0;

    /// Clears the view: 400 x 500 pixels, blank, with the two corridor walls.
    virtual void PaintB() = 0;
    /// Draws walkers 1..CrowdSize of both crowds at their positions.
    virtual void DrawInitialPositions() = 0;
    /// Draws the walker at its current position in its crowd's colour.
    virtual void DrawPosition(int crowd, int walker) = 0;
    /// Paints the walker's disc at its current position over in the ground colour.
    virtual void EraseWalker(int crowd, int walker) = 0;
    /// Draws the two corridor walls again.
    virtual void RedrawWalls() = 0;
    /// The start positions are drawn (run.stepCounter 0), or a step is over (after its walls).
    virtual void StepDone(const RunState& /*run*/, const World& /*world*/) {}
    /// Shows a modal box with `text` and the buttons Yes, No and Cancel; returns when the user
    /// closes it. The answer is not used.
    virtual void Confirm(std::string_view text) = 0;
};

}  // namespace walkflow
