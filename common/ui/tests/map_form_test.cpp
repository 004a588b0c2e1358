#include "ui/map_form.h"

#include <QFile>
#include <QLineSeries>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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
    // The form is built with Choices{}, so an untouched form runs 2 rounds.
    int rounds = 2;
};

// Item 0 stands for 2 rounds and item 1 for 5, which is what SetItemIndex(1) chooses in the tests.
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

// Empty, since the tests look at choices and data only; MapForm and MapDrawing still need a world
// type.
struct World {};

class MapDrawing {
  public:
    MapDrawing(Canvas& canvas, const World& /*world*/) : canvas_(canvas) {}
    void ClearMap() { canvas_.Fill(); }
    void DrawMap() {}

  private:
    // Held by reference, so the canvas must outlive the drawing.
    Canvas& canvas_;
};

struct RoundMeasures {
    int round;
    int rounds;  // "Rounds" as the run read it at this round
};

// Takes the row's number from RoundMeasures::round and its one measure from RoundMeasures::rounds,
// in the order of the header "round,rounds" given to AddMapPlot.
constexpr MeasureTable<RoundMeasures, 1> kMeasures{
    .unit = "round",
    .unitField = &RoundMeasures::round,
    .taken = "each round",
    .measures = {{{"rounds", "Rounds as the run read it", MeasureKind::kCount, PlotScale::kLeft,
                   &RoundMeasures::rounds}}}};

constexpr FormPlace kForm{"SmallMapForm", "Map", {100, 100, 400, 260}};
constexpr ControlPlace kMap{8, 8, 100, 100};
constexpr ControlPlace kRoundsGroup{120, 8, 100, 50};
constexpr ControlPlace kRunLog{8, 116, 200, 60};
constexpr ControlPlace kRoundCounter{230, 8, 40, 21};
constexpr ControlPlace kCellCounter{230, 36, 40, 21};
constexpr ControlPlace kStartButton{230, 70, 75, 25};
constexpr ControlPlace kEndButton{230, 100, 75, 25};
constexpr ControlPlace kSpeedSlider{8, 190, 200, 22};

class SmallMapForm : public MapForm<RunView, World, MapDrawing> {
  public:
    explicit SmallMapForm(RandomSource& random) : MapForm(kForm, random, Choices{}) {
        mapBox = AddMapBox("Map", kMap);
        roundsGroup = AddChoiceGroup("RoundsGroup", kRoundsGroup, kRounds, 1, Controls());
        runLog = AddMapLog("RunLog", kRunLog, RunLog::ScrollBars::kVertical);
        roundCounter = AddRoundCounter("RoundCounter", kRoundCounter);
        cellCounter = AddIterationCounter("CellCounter", kCellCounter);
        startButton = AddStartButton("StartButton", kStartButton, [this] { StartClick(); });
        endButton = AddEndButton("EndButton", kEndButton);
        Speed = AddSpeedSlider(kSpeedSlider, 100.0);
        Plot = AddMapPlot(PlotPanePlace(kForm),
                          PlotSetup{.unit = "round",
                                    .left = {"rounds", 0.0, 1.0, true},
                                    .right = {},
                                    .measures = {{"rounds", PlotScale::kLeft, 0}}},
                          "round,rounds");
        // Comes last, when the map box and the other controls have been added.
        DrawFreshMap();
    }

    // Returns only when the run is over, so a test can check the results on the next line.
    // Chosen() is asked again in the loop condition and for the row: a change leaking into the run
    // would both alter the number of rows and the values in them.
    void StartClick() {
        RunFromStart([this] {
            for (int round = 1; round <= Chosen().rounds; ++round) {
                ShowRound(round);
                // Stands before Tick and PlotRound, so a stop that the hook brings about leaves no
                // row for that round.
                if (duringRound) duringRound(round);
                Tick();
                PlotRound(kMeasures, RoundMeasures{round, Chosen().rounds});
            }
        });
    }

    // Gets the round number, counted from 1; skipped while empty.
    std::function<void(int round)> duringRound;

    CanvasView* mapBox;
    ChoiceGroup* roundsGroup;
    RunLog* runLog;
    CounterField* roundCounter;
    CounterField* cellCounter;
    PictureButton* startButton;
    PictureButton* endButton;
    SpeedSlider* Speed;
    PlotPane* Plot;

  private:
    void FreshWorld(common::RandomSource&) override {}
};

class MapFormTest : public testing::Test {
  protected:
    MapFormTest() : form_(random_) {
        // At the unlimited position the pump does not hold the runs back to a pace.
        form_.Speed->Slider()->setValue(SpeedSlider::kUnlimitedPosition);
        form_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form_));
    }

    /// What "Save data..." writes.
    QByteArray SavedData() {
        const QTemporaryDir folder;
        const QString path = folder.filePath("data.csv");
        EXPECT_TRUE(form_.Plot->Saves().SaveDataTo(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Declared before form_, which gets a reference to it and must be destroyed first. The fixed
    // seed keeps runs repeatable.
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
        form_.roundsGroup->SetItemIndex(1);  // "5"
        if (!stop) return;
        form_.Plot->Controls().StopButton()->click();
        form_.Pump().Frame();
    };
    form_.StartClick();
    EXPECT_EQ(SavedData(), stop ? "round,rounds\n" : "round,rounds\n1,2\n2,2\n");
    EXPECT_EQ(form_.runLog->Lines(), stop ? QStringList{"Stopped at round 1"} : QStringList{});
    EXPECT_EQ(form_.Chosen().rounds, 5);
}

INSTANTIATE_TEST_SUITE_P(MapForm, ChoicesOfARunTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "Stopped" : "ToItsEnd";
                         });

TEST_F(MapFormTest, SaveDataIsGreyedBeforeAnyRunAndWhilePausedSavesTheRoundsSoFar) {
    EXPECT_FALSE(form_.Plot->Saves().SaveDataButton()->isEnabled());
    form_.roundsGroup->SetItemIndex(1);  // 5 rounds
    bool enabled = false;
    QByteArray paused;
    form_.duringRound = [&](int round) {
        if (round != 3) return;
        form_.Plot->Controls().PauseButton()->click();
        QTimer::singleShot(0, [&] {
            enabled = form_.Plot->Saves().SaveDataButton()->isEnabled();
            paused = SavedData();
            form_.Plot->Controls().PauseButton()->click();  // Continue
        });
        form_.Pump().Frame();  // the pause holds the run here
    };
    form_.StartClick();
    EXPECT_TRUE(enabled);
    EXPECT_EQ(paused, "round,rounds\n1,5\n2,5\n");
    EXPECT_TRUE(form_.Plot->Saves().SaveDataButton()->isEnabled());
}

TEST_F(MapFormTest, SaveDataHoldsTheLastRunsMeasuresAndThePlotItsCurve) {
    form_.StartClick();
    form_.roundsGroup->SetItemIndex(1);
    form_.StartClick();
    EXPECT_EQ(SavedData(), "round,rounds\n1,5\n2,5\n3,5\n4,5\n5,5\n");
    EXPECT_EQ(form_.Plot->Chart().Curve(0)->count(), 5);
}

}  // namespace
}  // namespace common::ui
