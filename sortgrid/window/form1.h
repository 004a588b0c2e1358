#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/random_source.h"
#include "map_drawing.h"
#include "measures.h"
#include "run_view.h"
#include "ui/map_form.h"
#include "world.h"

class QCheckBox;
class QFrame;
class QLabel;

namespace sortgrid {

using common::ui::ControlPlace;
using common::ui::LayoutEntry;

// The window's layout table: places in the form's client area, or in Panel1 for its child.
inline constexpr common::ui::FormPlace kForm1{"Form1", "Populace", {227, 60, 623, 610}};
inline constexpr ControlPlace kStaticText1{61, 2, 248, 31};
inline constexpr ControlPlace kStaticText2{342, 8, 84, 22};
inline constexpr ControlPlace kMapBox{24, 40, kMapWidth, kMapHeight};
inline constexpr ControlPlace kImage1{472, 40, 113, 113};
inline constexpr ControlPlace kMemo1{432, 168, 161, 265};
inline constexpr ControlPlace kLabel2{72, 480, 48, 16};
inline constexpr ControlPlace kEdit1{128, 480, 40, 21};
inline constexpr ControlPlace kLabel3{56, 510, 67, 16};
inline constexpr ControlPlace kEdit2{128, 510, 40, 21};
inline constexpr ControlPlace kPanel1{232, 464, 361, 97};
inline constexpr ControlPlace kRadioGroup1{248, 480, 100, 50};
inline constexpr ControlPlace kRadioGroup2{128, 16, 100, 49};  // within Panel1
inline constexpr ControlPlace kCheckBox1{368, 536, 81, 17};
inline constexpr ControlPlace kBitBtn1{488, 480, 75, 25};
inline constexpr ControlPlace kBitBtn2{488, 512, 75, 24};
/// The Speed slider (our addition), in the free space under the counters, left of Panel1.
inline constexpr ControlPlace kSpeedSlider{24, 544, 200, 22};

/// The world's settings (our addition), in a row below the layout: the window grows by it.
inline constexpr ControlPlace kSizeGroup = common::ui::BelowLayout(kForm1, 24, 168);
inline constexpr ControlPlace kVacanciesGroup = common::ui::BelowLayout(kForm1, 200, 104);
inline constexpr ControlPlace kGroupShareGroup = common::ui::BelowLayout(kForm1, 312, 104);
inline constexpr ControlPlace kNeighbourhoodGroup = common::ui::BelowLayout(kForm1, 424, 88);
inline constexpr ControlPlace kShareOfGroup = common::ui::BelowLayout(kForm1, 520, 96);
inline constexpr ControlPlace kUntilSettledBox = common::ui::BelowLayout(kForm1, 624, 112, 20, 17);

inline constexpr std::array<LayoutEntry, 6> kWorldLayout{{
    {"SizeGroup", kSizeGroup, "Form1"},
    {"VacanciesGroup", kVacanciesGroup, "Form1"},
    {"GroupShareGroup", kGroupShareGroup, "Form1"},
    {"NeighbourhoodGroup", kNeighbourhoodGroup, "Form1"},
    {"ShareOfGroup", kShareOfGroup, "Form1"},
    {"UntilSettledBox", kUntilSettledBox, "Form1"},
}};

/// The plot pane (our addition), right of the layout: the window grows by it.
inline constexpr ControlPlace kPlotPane = common::ui::PlotPanePlace(kForm1);

inline constexpr std::array<LayoutEntry, 16> kLayout{{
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
    {"CheckBox1", kCheckBox1, "Form1"},
    {"BitBtn1", kBitBtn1, "Form1"},
    {"BitBtn2", kBitBtn2, "Form1"},
    {"SpeedSlider", kSpeedSlider, "Form1"},
}};

/// The run's pace at the Speed slider's middle: resident visits per second, 10 rounds a second.
inline constexpr double kDefaultVisitsPerSecond = 10.0 * kResidents;

/// The window of sortgrid: the choices, Start and End, the counters "Round" and "Iteration",
/// the run log, the decorative picture and the map of residents; below them the world's
/// settings. It owns the world and shows it
/// to the run as its RunView (MapForm answers the choices, the counters, the log and DrawMap).
class TForm1 : public common::ui::MapForm<RunView, World, MapDrawing> {
    Q_OBJECT

  public:
    /// Builds the window from the layout table and performs FormCreate. `random` is the
    /// program's random source (pinned by --seed); it must outlive the window.
    explicit TForm1(common::RandomSource& random, const Choices& choices = {});

    /// Start: one whole run of the model, with the inputs locked meanwhile.
    void BitBtn1Click();

    // RunView
    void ClearMap() override;
    void EraseCell(int row, int column) override;
    void DrawResident(int resident) override;
    /// The unit of work that the Speed slider paces: one resident's visit.
    void VisitDone() override;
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
    QCheckBox* CheckBox1;
    common::ui::PictureButton* BitBtn1;
    common::ui::PictureButton* BitBtn2;
    common::ui::SpeedSlider* Speed;
    common::ui::PlotPane* Plot;
    common::ui::ChoiceGroup* SizeGroup;
    common::ui::ChoiceGroup* VacanciesGroup;
    common::ui::ChoiceGroup* GroupShareGroup;
    common::ui::ChoiceGroup* NeighbourhoodGroup;
    common::ui::ChoiceGroup* ShareOfGroup;
    QCheckBox* UntilSettledBox;

    /// The map viewer's legend: the groups' colours and the vacant cells'.
    static std::vector<common::ui::LegendEntry> MapLegend();
    /// What the cell at (row, column) holds, for the map viewer.
    QString CellText(int row, int column) const;

  private:
    void FormCreate();
    /// A fresh population of the world the controls show, placed by DefaultValues.
    void FreshWorld(common::RandomSource& random) override;

    std::unique_ptr<MeasuresRecorder> recorder_;  // the running run's, made at its Start
};

}  // namespace sortgrid
