#pragma once

#include <array>
#include <vector>

#include "choices.h"
#include "core/random_source.h"
#include "map_drawing.h"
#include "run_view.h"
#include "ui/map_form.h"
#include "world.h"

class QCheckBox;
class QFrame;
class QLabel;

namespace normgrid {

using common::ui::ControlPlace;
using common::ui::LayoutEntry;

// The window's layout table: places in the form's client area, or in Panel1 for its child.
inline constexpr common::ui::FormPlace kForm1{"Form1", "Populace", {227, 60, 623, 610}};
inline constexpr ControlPlace kStaticText1{61, 2, 241, 31};
inline constexpr ControlPlace kStaticText2{342, 8, 84, 22};
inline constexpr ControlPlace kMapBox{24, 40, kMapWidth, kMapHeight};
inline constexpr ControlPlace kImage1{432, 24, 177, 137};
inline constexpr ControlPlace kMemo1{432, 168, 161, 265};
inline constexpr ControlPlace kLabel2{72, 480, 47, 16};
inline constexpr ControlPlace kEdit1{128, 480, 40, 21};
inline constexpr ControlPlace kLabel3{56, 510, 66, 16};
inline constexpr ControlPlace kEdit2{128, 510, 40, 21};
inline constexpr ControlPlace kPanel1{232, 448, 361, 129};
inline constexpr ControlPlace kRadioGroup1{248, 464, 113, 50};
inline constexpr ControlPlace kRadioGroup2{16, 72, 113, 49};  // within Panel1
inline constexpr ControlPlace kRadioGroup3{368, 464, 97, 49};
inline constexpr ControlPlace kRadioGroup4{368, 520, 97, 49};
inline constexpr ControlPlace kCheckBox1{480, 464, 97, 17};
inline constexpr ControlPlace kCheckBox2{480, 480, 97, 17};
inline constexpr ControlPlace kBitBtn1{488, 504, 75, 25};
inline constexpr ControlPlace kBitBtn2{488, 536, 75, 24};
/// The Speed slider (our addition), in the free space under the counters, left of Panel1.
inline constexpr ControlPlace kSpeedSlider{24, 548, 200, 22};

/// The world's settings (our addition), in a row below the layout: the window grows by it.
inline constexpr ControlPlace kSizeGroup = common::ui::BelowLayout(kForm1, 24, 168);
inline constexpr ControlPlace kNeighbourhoodGroup = common::ui::BelowLayout(kForm1, 200, 88);

inline constexpr std::array<LayoutEntry, 2> kWorldLayout{{
    {"SizeGroup", kSizeGroup, "Form1"},
    {"NeighbourhoodGroup", kNeighbourhoodGroup, "Form1"},
}};

/// The plot pane (our addition), right of the layout: the window grows by it.
inline constexpr ControlPlace kPlotPane = common::ui::PlotPanePlace(kForm1);

inline constexpr std::array<LayoutEntry, 19> kLayout{{
    {"StaticText1", kStaticText1, "Form1"},
    {"StaticText2", kStaticText2, "Form1"},
    {"MapBox", kMapBox, "Form1"},
    {"Image1", kImage1, "Form1"},
    {"Memo1", kMemo1, "Form1"},
    {"Label2", kLabel2, "Form1"},
    {"Edit1", kEdit1, "Form1"},
    {"Label3", kLabel3, "Form1"},
    {"Edit2", kEdit2, "Form1"},
    {"Panel1", kPanel1, "Form1"},
    {"RadioGroup1", kRadioGroup1, "Form1"},
    {"RadioGroup2", kRadioGroup2, "Panel1"},
    {"RadioGroup3", kRadioGroup3, "Form1"},
    {"RadioGroup4", kRadioGroup4, "Form1"},
    {"CheckBox1", kCheckBox1, "Form1"},
    {"CheckBox2", kCheckBox2, "Form1"},
    {"BitBtn1", kBitBtn1, "Form1"},
    {"BitBtn2", kBitBtn2, "Form1"},
    {"SpeedSlider", kSpeedSlider, "Form1"},
}};

/// The run's pace at the Speed slider's middle: agent turns per second, 10 rounds a second.
inline constexpr double kDefaultTurnsPerSecond = 10.0 * kAgents;

/// The window of normgrid: the parameter choices, Start and End, the counters "Round" and
/// "Iteration", the run log, the decorative picture and the strategy map. It owns the world and
/// shows it to the run as its RunView (MapForm answers the choices, the counters, the log and
/// DrawMap).
class TForm1 : public common::ui::MapForm<RunView, World, MapDrawing> {
    Q_OBJECT

  public:
    /// Builds the window from the layout table with `choices` chosen, and performs FormCreate.
    /// `random` is the program's random source (pinned by --seed); it must outlive the window.
    explicit TForm1(common::RandomSource& random, const Choices& choices = {});

    /// Start: one whole run of the model, with the inputs locked meanwhile.
    void BitBtn1Click();
    /// Clears the map to black and forgets what each cell showed.
    void StrategyMap();

    // RunView
    /// StrategyMap.
    void ClearMap() override;
    void DrawCell(int row, int column) override;
    /// Draws every cell and remembers what each shows, so that DrawCell draws only a change.
    void DrawMap() override;
    /// The unit of work that the Speed slider paces: one agent's turn.
    void TurnDone() override;
    /// Draws the round's measures on the plot and keeps their row for "Save data...".
    void RoundDone(const RunState& run, const World& world) override;

    QLabel* StaticText1;
    QLabel* StaticText2;
    common::ui::CanvasView* MapBox;
    QLabel* Image1;
    common::ui::RunLog* Memo1;
    QLabel* Label2;
    common::ui::CounterField* Edit1;
    QLabel* Label3;
    common::ui::CounterField* Edit2;
    QFrame* Panel1;
    common::ui::ChoiceGroup* RadioGroup1;
    common::ui::ChoiceGroup* RadioGroup2;
    common::ui::ChoiceGroup* RadioGroup3;
    common::ui::ChoiceGroup* RadioGroup4;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    common::ui::PictureButton* BitBtn1;
    common::ui::PictureButton* BitBtn2;
    common::ui::SpeedSlider* Speed;
    common::ui::PlotPane* Plot;
    common::ui::ChoiceGroup* SizeGroup;
    common::ui::ChoiceGroup* NeighbourhoodGroup;

    /// The map viewer's legend: the colours of the strategies (or prototypes) of the world's
    /// DimSize.
    std::vector<common::ui::LegendEntry> MapLegend() const;
    /// What the agent at (row, column) holds, for the map viewer.
    QString CellText(int row, int column) const;

  private:
    void FormCreate();
    /// A value no packed strategy takes (ten positions use ten bits): a cell not drawn.
    static constexpr PackedStrategy kNothingDrawn = 0xFFFF;
    std::size_t DrawnIndex(int row, int column) const {
        return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(Model().Side()) +
               static_cast<std::size_t>(column - 1);
    }
    std::vector<PackedStrategy> drawn_;  // the strategy each cell of the map was drawn for
    /// A fresh world as DefaultValues makes it.
    void FreshWorld(common::RandomSource& random) override;
};

}  // namespace normgrid
