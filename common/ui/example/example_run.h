#pragma once

#include <array>
#include <string_view>

namespace common::ui::example {

/// What the example's model needs of its window: the same shape as a program's RunView.
class ExampleView {
  public:
    virtual ~ExampleView() = default;

    /// Index, counted from 0, of the chosen item of "Rounds".
    virtual int RoundsItem() const = 0;
    /// Whether "pause" is ticked: the run asks for confirmation before round 2.
    virtual bool PauseTicked() const = 0;
    virtual void ShowRound(int round) = 0;
    /// Shows the cell being visited; called once per visit, the example's unit of work.
    virtual void ShowCell(int cell) = 0;
    virtual void AppendLog(std::string_view line) = 0;
    /// Clears the map.
    virtual void ClearMap() = 0;
    /// Paints cell `cell` (1..kCells) in the colour of round `round`.
    virtual void DrawCell(int cell, int round) = 0;
    virtual void Confirm(std::string_view text) = 0;
};

/// The values of the "Rounds" items.
inline constexpr std::array<int, 4> kRoundsValues{2, 5, 50, 500};
inline constexpr int kCellsPerSide = 10;
inline constexpr int kCells = kCellsPerSide * kCellsPerSide;

/// A stand-in for a simulation: visits every cell once per round, painting it, and logs each
/// round.
void RunExample(ExampleView& view);

}  // namespace common::ui::example
