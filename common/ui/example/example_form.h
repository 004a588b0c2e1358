#pragma once

#include "example/example_run.h"
#include "ui/simulation_form.h"

#include <array>

class QCheckBox;
class QFrame;

namespace common::ui::example {

// The example window's layout table.
inline constexpr FormPlace kForm1{"Example", {200, 100, 440, 350}};
inline constexpr ControlPlace kStaticText1{8, 4, 200, 24};
inline constexpr ControlPlace kMapBox{8, 36, 200, 200};
inline constexpr ControlPlace kPanel1{216, 36, 208, 150};
inline constexpr ControlPlace kRadioGroup1{8, 8, 110, 50};  // within Panel1
inline constexpr ControlPlace kCheckBox1{344, 44, 72, 17};
inline constexpr ControlPlace kBitBtn1{340, 100, 75, 25};
inline constexpr ControlPlace kBitBtn2{340, 140, 75, 24};
inline constexpr ControlPlace kLabel2{216, 196, 47, 16};
inline constexpr ControlPlace kEdit1{270, 196, 40, 21};
inline constexpr ControlPlace kLabel3{216, 222, 47, 16};
inline constexpr ControlPlace kEdit2{270, 222, 40, 21};
inline constexpr ControlPlace kImage1{330, 190, 90, 60};
inline constexpr ControlPlace kMemo1{8, 244, 200, 70};
inline constexpr ControlPlace kSpeedSlider{216, 290, 200, 22};

/// Every control of the table by its name, for the layout test.
struct NamedPlace {
    const char* name;
    ControlPlace place;
};
inline constexpr std::array<NamedPlace, 14> kLayout{{
    {"StaticText1", kStaticText1},
    {"MapBox", kMapBox},
    {"Panel1", kPanel1},
    {"RadioGroup1", kRadioGroup1},
    {"CheckBox1", kCheckBox1},
    {"BitBtn1", kBitBtn1},
    {"BitBtn2", kBitBtn2},
    {"Label2", kLabel2},
    {"Edit1", kEdit1},
    {"Label3", kLabel3},
    {"Edit2", kEdit2},
    {"Image1", kImage1},
    {"Memo1", kMemo1},
    {"SpeedSlider", kSpeedSlider},
}};

/// The example's pace at the Speed slider's middle: cell visits per second (2 rounds a second).
inline constexpr double kDefaultVisitsPerSecond = 2.0 * kCells;

/// A small window in the shape of the programs' TForm1, built on SimulationForm.
class ExampleForm : public SimulationForm, public ExampleView {
    Q_OBJECT

  public:
    ExampleForm();

    void BitBtn1Click();

    // ExampleView
    int RoundsItem() const override;
    bool PauseTicked() const override;
    void ShowRound(int round) override;
    void ShowCell(int cell) override;
    void AppendLog(std::string_view line) override;
    void ClearMap() override;
    void DrawCell(int cell, int round) override;
    void Confirm(std::string_view text) override;

    CanvasView* MapBox;
    QFrame* Panel1;
    ChoiceGroup* RadioGroup1;
    QCheckBox* CheckBox1;
    PictureButton* BitBtn1;
    PictureButton* BitBtn2;
    CounterField* Edit1;
    CounterField* Edit2;
    RunLog* Memo1;
    SpeedSlider* Speed;

  private:
    void FormCreate();
};

/// The example's decorative picture, drawn by code.
QPixmap ExamplePicture();

}  // namespace common::ui::example
