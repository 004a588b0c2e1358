#pragma once

// The base of the two map windows (normgrid's and sortgrid's): a SimulationForm that owns
// the world, draws it on the map box, and answers the program's RunView for what the two windows
// do alike. Each program's window keeps its controls, its layout table and its handlers:
//
//      class Window : public common::ui::MapForm<RunView, World, MapDrawing> {
//          Q_OBJECT
//        public:
//          Window(common::RandomSource& random, const Choices& choices)
//              : MapForm(kForm, random, choices) {
//              ...                                  // the controls in layout order, with
//              map = AddMapBox("Map", kMap);                      // the map drawn on its canvas
//              log = AddMapLog("Log", kLog, bars);                // the run log
//              round = AddRoundCounter("Round", kRound);          // "Round"
//              iteration = AddIterationCounter("Iteration", kIteration);  // "Iteration"
//              ...
//              Plot = AddMapPlot(kPlotPane, RunPlotSetup(), kMeasures.Header());
//              size = AddChoiceGroup("Size", BelowLayout(kForm, 24, 168), kSize, 3,
//                                    Controls());  // the world's settings, below the layout
//              EndBelowLayout(kForm);
//              FormCreate();                        // draws the fresh map (DrawFreshMap)
//          }
//          void StartClick() {                      // Start's handler (AddStartButton)
//              RunFromStart([this] { RunSimulation(*world_, random_, *this); });
//          }
//          void RoundDone(const RunState& run, const World& world) override {
//              PlotRound(kMeasures, MeasureRound(run, world));
//          }
//          ...                                      // the rest of RunView
//        private:
//          void FreshWorld() override;              // the world as the window opens
//      };

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/colour.h"
#include "core/random_source.h"
#include "tables/parameter_values.h"
#include "ui/simulation_form.h"

namespace common::ui {

/// The height of the row of controls that a map window adds below its layout (the world's
/// settings: choice groups of two rows).
inline constexpr int kBelowLayoutHeight = 50;

/// The place of a control in the row below the layout of `form`: `left` and `width` as given,
/// kPlotPaneMargin below the layout's client area; `down` pixels lower and `height` high for a
/// control lower than the row (a check box beside the groups' items).
constexpr ControlPlace BelowLayout(const FormPlace& form, int left, int width, int down = 0,
                                   int height = kBelowLayoutHeight) {
    return ControlPlace{left, form.outer.height - kFrameHeight + kPlotPaneMargin + down, width,
                        height};
}

/// The client height of a map window with a row below its layout: the row and a margin under it.
constexpr int ClientHeightBelowLayout(const FormPlace& form) {
    return BelowLayout(form, 0, 0).Bottom() + kPlotPaneMargin;
}

/// What the two map windows share. The program's window derives from this class; it makes the
/// map box, the run log, the counters and the plot pane with the Add functions below, which give
/// them their roles here, and keeps them under its layout's names.
/// `RunView` is the program's view of a run: the map form answers Chosen, ShowRound, ShowIteration,
/// AppendLog and DrawMap, the form the rest. `World` is the program's world (the map form owns one,
/// made once) and `MapDrawing` its drawing onto a Canvas (made on the map box's canvas, with
/// ClearMap that blacks the map out and DrawMap that draws every cell).
template <typename RunView, typename World, typename MapDrawing>
class MapForm : public SimulationForm, public RunView {
  public:
    /// The program's choices as values, as its RunView gives them.
    using Choices = std::remove_cvref_t<decltype(std::declval<const RunView&>().Chosen())>;
    /// The program's drawing of its world onto a Canvas.
    using Drawing = MapDrawing;

    /// Sizes the map to the map box, fills it black, makes a fresh world (FreshWorld) and draws
    /// it. Only FormCreate performs it: a paint asked for by the window system shows the
    /// retained picture, so a run's final world stays on the screen and in the model until the
    /// next Start.
    void DrawFreshMap() { DrawFreshMap(random_); }
    /// DrawFreshMap with the world's draws taken from `random`.
    void DrawFreshMap(RandomSource& random) {
        Canvas& canvas = mapView_->Canvas();
        canvas.SetSize(mapPlace_.width, mapPlace_.height);
        canvas.SetBrush(colours::kBlack);
        canvas.Fill();
        FreshWorld(random);
        map_->ClearMap();
        map_->DrawMap();
        RefreshScreen();
    }
    /// Draws the fresh world that the controls show, from a copy of the program's random source:
    /// the next Start draws the same numbers (a seeded first run stays the run without a
    /// window), and places this very world when the run starts with one.
    void PreviewWorld() {
        RandomSource preview = random_;
        DrawFreshMap(preview);
    }

    /// The world that the map shows.
    const World& Model() const { return *world_; }

    // The controls by their roles, for tools that read them (tests, benchmarks).
    /// The map box (AddMapBox).
    CanvasView& MapView() const { return *mapView_; }
    /// The run log (AddMapLog).
    RunLog& Log() const { return *log_; }
    /// The counter of rounds (AddRoundCounter).
    CounterField& RoundCounter() const { return *roundCounter_; }
    /// The counter of iterations (AddIterationCounter).
    CounterField& IterationCounter() const { return *iterationCounter_; }

    // RunView
    /// During a run, the choices as the run started: the controls are greyed and take no input
    /// meanwhile, so they show these values for the run's whole length, and the model's reads at
    /// every turn or visit need not ask the widgets each time. Otherwise what the controls show.
    Choices Chosen() const override { return runChoices_ ? *runChoices_ : ShownChoices(); }
    void ShowRound(int round) override { ShowCounter(*roundCounter_, round); }
    void ShowIteration(int iteration) override { ShowCounter(*iterationCounter_, iteration); }
    void AppendLog(std::string_view line) override { SimulationForm::AppendLog(*log_, line); }
    void DrawMap() override { map_->DrawMap(); }

  protected:
    /// A window of `place` with a world of its own. `random` is the program's random source
    /// (pinned by --seed); it must outlive the window. `choices` are the choices it opens with.
    MapForm(const FormPlace& place, RandomSource& random, const Choices& choices)
        : SimulationForm(place),
          random_(random),
          world_(std::make_unique<World>()),
          controls_(choices) {}

    /// The map box `name` at `place`, with the world's drawing on its canvas.
    CanvasView* AddMapBox(const char* name, ControlPlace place) {
        mapView_ = AddCanvasView(name, place);
        mapPlace_ = place;
        map_.emplace(mapView_->Canvas(), *world_);
        return mapView_;
    }
    /// The run log `name`, which gets the run's log lines.
    RunLog* AddMapLog(const char* name, ControlPlace place, RunLog::ScrollBars bars) {
        log_ = AddRunLog(name, place, bars);
        return log_;
    }
    /// The counter `name` that shows the round ("Round").
    CounterField* AddRoundCounter(const char* name, ControlPlace place) {
        roundCounter_ = AddCounterField(name, place);
        return roundCounter_;
    }
    /// The counter `name` that shows the iteration ("Iteration").
    CounterField* AddIterationCounter(const char* name, ControlPlace place) {
        iterationCounter_ = AddCounterField(name, place);
        return iterationCounter_;
    }

    /// The frames a second of a map's movie (as --movie's default for the grids).
    static constexpr double kMapMovieFps = 10;

    /// The plot pane "PlotPane" at `place`, drawing `setup`: "Save picture..." saves the map,
    /// "Save data..." the last run's measures under `header`, and "Stop run" notes the round in
    /// the run log. Made after the map box, the run log and the round's counter.
    PlotPane* AddMapPlot(ControlPlace place, PlotSetup setup, std::string header) {
        plot_ = AddPlotPane("PlotPane", place, std::move(setup), *log_, *roundCounter_);
        plot_->Saves().SetPictureSource([this] { return mapView_->Image(); });
        // "Record": a frame a round, shown as --movie shows a grid's rounds.
        plot_->Movie().SetSource([this]() -> const Canvas& { return mapView_->Canvas(); },
                                 kMapMovieFps);
        plot_->Saves().SetDataSource(
            [this, header = std::move(header)] { return MeasuresTable(header, measuresRows_); });
        return plot_;
    }

    /// Start's run: forgets the last run's measures, takes the choices as the controls show them
    /// (Chosen answers from that copy until the run is over, however it ends), and performs `run`
    /// inside RunGuarded. Returns whether the run ran to its end.
    bool RunFromStart(const std::function<void()>& run) {
        measuresRows_.clear();
        runChoices_ = ShownChoices();
        if (unitsPerRound_) SetUnitsPerRound(unitsPerRound_(*runChoices_));
        struct Forget {
            std::optional<Choices>& choices;
            ~Forget() { choices.reset(); }
        } forget{runChoices_};
        return RunGuarded(run);
    }

    /// Keeps a round's measures (`row`, a row of the program's measure table) for "Save
    /// data..." and draws them on the plot.
    template <typename Row, std::size_t N>
    void PlotRound(const MeasureTable<Row, N>& measures, const Row& row) {
        measures.AppendRow(measuresRows_, row);
        plot_->Append(row.*measures.unitField, measures.Values(row));
        const auto round = static_cast<std::int64_t>(row.*measures.unitField);
        RoundBoundary(round);
        FollowLiveChanges(round);
    }

    /// The map viewer ("Enlarge map..."): the world drawn afresh by the program's drawing at a
    /// whole number of pixels a cell, `legend` beside it, and `inspect(row, column)` saying what
    /// the cell clicked holds.
    MapViewer* AddMapViewer(const QString& title, std::function<std::vector<LegendEntry>()> legend,
                            std::function<QString(int row, int column)> inspect) {
        auto* viewer = new MapViewer(title, this);
        viewer->SetPicture(
            [this](int zoom) {
                const int side = world_->Side() * zoom;
                Canvas canvas(side, side);
                MapDrawing drawing(canvas, *world_);
                drawing.ClearMap();
                drawing.DrawMap();
                return QImage(reinterpret_cast<const uchar*>(canvas.Bits()), side, side,
                              static_cast<qsizetype>(side) * 4, QImage::Format_RGB32)
                    .copy();
            },
            [this] { return QSize(world_->Side(), world_->Side()); });
        viewer->SetLegend(std::move(legend));
        // Row r is the map's horizontal position, as the drawing has it.
        viewer->SetInspector([this, inspect = std::move(inspect)](int x, int y) {
            if (x < 0 || y < 0 || x >= world_->Side() || y >= world_->Side()) return QString();
            return inspect(x + 1, y + 1);
        });
        SetViewer(viewer);
        return viewer;
    }

    /// Paces the runs in rounds a second: the Speed slider's scale says rounds a second, a
    /// round of the default world being `defaultUnits` units (visits, turns) and a round of
    /// the world that runs `unitsOf(choices)`.
    void PaceByRounds(double defaultUnits, std::function<double(const Choices&)> unitsOf) {
        unitsPerRound_ = std::move(unitsOf);
        SetSpeedScale(defaultUnits, QStringLiteral("rounds"));
    }

    /// Makes `parameters` (thresholds and noise, which the model reads afresh every round)
    /// take input while a run is paused; the run follows a change from its next round on, and
    /// the run log and the saved files' provenance say so.
    template <typename... Parameters>
    void LiveWhilePaused(const Parameters&... parameters) {
        (AddLive(parameters), ...);
    }

    /// Redraws the map at once (PreviewWorld) when a control changes the world's settings,
    /// outside a run: `sameWorld` says whether two choices make the same fresh world.
    void RedrawWhenTheWorldChanges(std::function<bool(const Choices&, const Choices&)> sameWorld) {
        shownWorld_ = ShownChoices();
        QObject::connect(this, &SimulationForm::ChoicesChanged, this,
                         [this, sameWorld = std::move(sameWorld)] {
                             if (Running()) return;
                             const Choices now = ShownChoices();
                             if (sameWorld(now, shownWorld_)) return;
                             shownWorld_ = now;
                             PreviewWorld();
                         });
    }

    /// Leaves a margin below the row of controls under the layout (BelowLayout), once they are
    /// made.
    void EndBelowLayout(const FormPlace& form) { resize(width(), ClientHeightBelowLayout(form)); }

    /// The world's drawing on the map box (made by AddMapBox).
    MapDrawing& Map() { return *map_; }

    /// The program's choice groups and check boxes, bound to its parameter table: made with
    /// AddChoiceGroup and AddCheckBox(..., Controls()).
    ChoiceControls<Choices>& Controls() { return controls_; }
    /// What the controls show now, as values.
    Choices ShownChoices() const { return controls_.Shown(); }
    /// Makes the world that the window opens with (DrawFreshMap draws it), drawing from
    /// `random`.
    virtual void FreshWorld(RandomSource& random) = 0;

    RandomSource& random_;          // the program's, for its runs and its fresh worlds
    std::unique_ptr<World> world_;  // the one world, shown on the map

  private:
    template <typename Parameter>
    void AddLive(const Parameter& parameter) {
        for (QWidget* widget : WidgetsOf(parameter, controls_)) KeepLiveWhilePaused(widget);
        liveCopies_.push_back([&parameter](Choices& run, const Choices& shown) -> std::string {
            if (run.*parameter.field == shown.*parameter.field) return {};
            run.*parameter.field = shown.*parameter.field;
            return "--" + std::string(parameter.option) + " " + ValueText(parameter, shown);
        });
    }
    /// At the end of round `round`: the run takes the live settings as the controls show them,
    /// and a change is noted.
    void FollowLiveChanges(std::int64_t round) {
        // Only a pause lets the settings change: the rounds run between pauses read nothing.
        if (!TakePausedMark() || liveCopies_.empty() || !runChoices_) return;
        const Choices shown = ShownChoices();
        std::string changes;
        for (const auto& copy : liveCopies_) {
            const std::string change = copy(*runChoices_, shown);
            if (!change.empty()) changes += (changes.empty() ? "" : ", ") + change;
        }
        if (!changes.empty())
            NoteChange("From round " + std::to_string(round + 1) + ": " + changes);
    }

    ControlPlace mapPlace_;          // the map box's, whose size the map takes
    std::optional<MapDrawing> map_;  // on the map box's canvas, made once it exists
    CanvasView* mapView_ = nullptr;  // the map box
    RunLog* log_ = nullptr;
    CounterField* roundCounter_ = nullptr;
    CounterField* iterationCounter_ = nullptr;
    PlotPane* plot_ = nullptr;
    std::string measuresRows_;           // the last run's measures table, without its header
    std::optional<Choices> runChoices_;  // the choices as the running run started
    Choices shownWorld_{};               // the choices of the world the map shows
    // Each live setting: copies it from the shown choices into the run's, saying the change.
    std::vector<std::function<std::string(Choices&, const Choices&)>> liveCopies_;
    std::function<double(const Choices&)> unitsPerRound_;  // of the world about to run
    ChoiceControls<Choices> controls_;
};

}  // namespace common::ui
