#pragma once

#include "ui/example/example_run.h"
#include "ui/simulation_form.h"

#include <array>

class QCheckBox;
class QFrame;

namespace common::ui::example {

// The example window's layout table.
inline constexpr FormPlace kForm{"ExampleForm", "Example", {200, 100, 440, 350}};
inline constexpr ControlPlace kTitle{8, 4, 200, 24};
inline constexpr ControlPlace kMap{8, 36, 200, 200};
inline constexpr ControlPlace kPanel{216, 36, 208, 150};
inline constexpr ControlPlace kRoundsGroup{8, 8, 110, 50};  // within panel
inline constexpr ControlPlace kPauseBox{344, 44, 72, 17};
inline constexpr ControlPlace kStartButton{340, 100, 75, 25};
inline constexpr ControlPlace kEndButton{340, 140, 75, 24};
inline constexpr ControlPlace kRoundLabel{216, 196, 47, 16};
inline constexpr ControlPlace kRoundCounter{270, 196, 40, 21};
inline constexpr ControlPlace kCellLabel{216, 222, 47, 16};
inline constexpr ControlPlace kCellCounter{270, 222, 40, 21};
inline constexpr ControlPlace kPicture{330, 190, 90, 60};
inline constexpr ControlPlace kRunLog{8, 244, 200, 70};
inline constexpr ControlPlace kSpeedSlider{216, 290, 200, 22};

/// Every control of the table by its name, for the layout test.
struct NamedPlace {
    const char* name;
    ControlPlace place;
};
inline constexpr std::array<NamedPlace, 14> kLayout{{
    {"Title", kTitle},
    {"Map", kMap},
    {"Panel", kPanel},
    {"RoundsGroup", kRoundsGroup},
    {"PauseBox", kPauseBox},
    {"StartButton", kStartButton},
    {"EndButton", kEndButton},
    {"RoundLabel", kRoundLabel},
    {"RoundCounter", kRoundCounter},
    {"CellLabel", kCellLabel},
    {"CellCounter", kCellCounter},
    {"Picture", kPicture},
    {"RunLog", kRunLog},
    {"SpeedSlider", kSpeedSlider},
}};

/// The example's pace at the Speed slider's middle: cell visits per second (2 rounds a second).
inline constexpr double kDefaultVisitsPerSecond = 2.0 * kCells;

/// A small window in the shape of the programs' windows, built on SimulationForm.
class ExampleForm : public SimulationForm, public ExampleView {
    Q_OBJECT

  public:
    ExampleForm();

    void StartClick();

    // ExampleView
    int RoundsItem() const override;
    bool PauseTicked() const override;
    void ShowRound(int round) override;
    void ShowCell(int cell) override;
    void AppendLog(std::string_view line) override;
    void ClearMap() override;
    void DrawCell(int cell, int round) override;
    void Confirm(std::string_view text) override;

    CanvasView* mapBox;
    QFrame* panel;
    ChoiceGroup* roundsGroup;
    QCheckBox* pauseBox;
    PictureButton* startButton;
    PictureButton* endButton;
    CounterField* roundCounter;
    CounterField* cellCounter;
    RunLog* runLog;
    SpeedSlider* Speed;

  private:
    void FormCreate();
};

/// The example's decorative picture, drawn by code.
QPixmap ExamplePicture();

}  // namespace common::ui::example
