#include "ui/map_form.h"

#include <QFile>
#include <QLineSeries>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace common::ui {
namespace {

// A small program in the shape of the map programs: its choices, its view of a run, its world
// and its drawing, and a run that reads "Rounds" at every round and keeps one row of measures
// per round.

struct Choices {
    int rounds = 2;
};

constexpr common::ItemParameter<Choices, int, 2> kRounds{
    .option = "rounds",
    .column = "rounds",
    .help = "Rounds to run",
    .field = &Choices::rounds,
    .window = {"Rounds", {{{"2", "2", 2}, {"5", "5", 5}}}}};

// What MapForm answers of the program's RunView: the map, the log and counters, the choices.
class RunView {
  public:
    virtual ~RunView() = default;
    virtual void DrawMap() = 0;
    virtual void AppendLog(std::string_view line) = 0;
    virtual void ShowRound(int round) = 0;
    virtual void ShowIteration(int iteration) = 0;
    virtual Choices Chosen() const = 0;
};

struct World {};

class MapDrawing {
  public:
    MapDrawing(Canvas& canvas, const World& /*world*/) : canvas_(canvas) {}
    void ClearMap() { canvas_.Fill(); }
    void DrawMap() {}

  private:
    Canvas& canvas_;
};

struct RoundMeasures {
    int round;
    int rounds;  // "Rounds" as the run read it at this round
};

constexpr MeasureTable<RoundMeasures, 1> kMeasures{
    .unit = "round",
    .unitField = &RoundMeasures::round,
    .taken = "each round",
    .measures = {{{"rounds", "Rounds as the run read it", MeasureKind::kCount, PlotScale::kLeft,
                   &RoundMeasures::rounds}}}};

constexpr FormPlace kForm1{"Map", {100, 100, 400, 260}};
constexpr ControlPlace kMapBox{8, 8, 100, 100};
constexpr ControlPlace kRadioGroup1{120, 8, 100, 50};
constexpr ControlPlace kMemo1{8, 116, 200, 60};
constexpr ControlPlace kEdit1{230, 8, 40, 21};
constexpr ControlPlace kEdit2{230, 36, 40, 21};
constexpr ControlPlace kBitBtn1{230, 70, 75, 25};
constexpr ControlPlace kBitBtn2{230, 100, 75, 25};
constexpr ControlPlace kSpeedSlider{8, 190, 200, 22};

class SmallMapForm : public MapForm<RunView, World, MapDrawing> {
  public:
    explicit SmallMapForm(RandomSource& random) : MapForm(kForm1, random, Choices{}) {
        MapBox = AddMapBox("MapBox", kMapBox);
        RadioGroup1 = AddChoiceGroup("RadioGroup1", kRadioGroup1, kRounds, 1, Controls());
        Memo1 = AddMapLog("Memo1", kMemo1, RunLog::ScrollBars::kVertical);
        Edit1 = AddRoundCounter("Edit1", kEdit1);
        Edit2 = AddIterationCounter("Edit2", kEdit2);
        BitBtn1 = AddStartButton("BitBtn1", kBitBtn1, [this] { BitBtn1Click(); });
        BitBtn2 = AddEndButton("BitBtn2", kBitBtn2);
        Speed = AddSpeedSlider(kSpeedSlider, 100.0);
        Plot = AddMapPlot(PlotPanePlace(kForm1),
                          PlotSetup{.unit = "round",
                                    .left = {"rounds", 0.0, 1.0, true},
                                    .right = {},
                                    .measures = {{"rounds", PlotScale::kLeft, 0}}},
                          "round,rounds");
        DrawFreshMap();
    }

    void BitBtn1Click() {
        RunFromStart([this] {
            for (int round = 1; round <= Chosen().rounds; ++round) {
                ShowRound(round);
                if (duringRound) duringRound(round);
                Tick();
                PlotRound(kMeasures, RoundMeasures{round, Chosen().rounds});
            }
        });
    }

    std::function<void(int round)> duringRound;

    CanvasView* MapBox;
    ChoiceGroup* RadioGroup1;
    RunLog* Memo1;
    CounterField* Edit1;
    CounterField* Edit2;
    PictureButton* BitBtn1;
    PictureButton* BitBtn2;
    SpeedSlider* Speed;
    PlotPane* Plot;

  private:
    void FreshWorld() override {}
};

class MapFormTest : public testing::Test {
  protected:
    MapFormTest() : form_(random_) {
        form_.Speed->Slider()->setValue(SpeedSlider::kUnlimitedPosition);
        form_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form_));
    }

    /// What "Save data..." writes.
    QByteArray SavedData() {
        const QTemporaryDir folder;
        const QString path = folder.filePath("data.csv");
        EXPECT_TRUE(form_.Plot->SaveDataTo(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    RandomSource random_{1};
    SmallMapForm form_;
};

// A run reads the choices as they were when it started, however the controls change meanwhile,
// and whether it runs to its end or is stopped; after it, the controls count again.
class ChoicesOfARunTest : public MapFormTest, public testing::WithParamInterface<bool> {};

TEST_P(ChoicesOfARunTest, AreTheChoicesAsItStartedUntilItIsOver) {
    const bool stop = GetParam();
    form_.duringRound = [&](int round) {
        if (round != 1) return;
        form_.RadioGroup1->SetItemIndex(1);  // "5"
        if (!stop) return;
        form_.Plot->StopButton()->click();
        form_.Pump().Frame();
    };
    form_.BitBtn1Click();
    EXPECT_EQ(SavedData(), stop ? "round,rounds\n" : "round,rounds\n1,2\n2,2\n");
    EXPECT_EQ(form_.Memo1->Lines(), stop ? QStringList{"Stopped at round 1"} : QStringList{});
    EXPECT_EQ(form_.Chosen().rounds, 5);
}

INSTANTIATE_TEST_SUITE_P(MapForm, ChoicesOfARunTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "Stopped" : "ToItsEnd";
                         });

TEST_F(MapFormTest, SaveDataHoldsTheLastRunsMeasuresAndThePlotItsCurve) {
    form_.BitBtn1Click();
    form_.RadioGroup1->SetItemIndex(1);
    form_.BitBtn1Click();
    EXPECT_EQ(SavedData(), "round,rounds\n1,5\n2,5\n3,5\n4,5\n5,5\n");
    EXPECT_EQ(form_.Plot->Curve(0)->count(), 5);
}

}  // namespace
}  // namespace common::ui
