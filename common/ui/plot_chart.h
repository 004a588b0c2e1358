#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QString>

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "tables/measure_table.h"

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QValueAxis;
class QWidget;

namespace common::ui {

/// Which of the plot's two value axes a measure is drawn against (measure_table.h).
using PlotScale = common::PlotScale;

/// One measure of a run as the pane shows it.
struct PlotMeasure {
    QString name;  // the curve's name in the legend and the number's caption
    PlotScale scale = PlotScale::kLeft;
    int decimals = 0;  // of the number shown under the plot
};

/// One value axis: its title and the range it opens with. A growing axis widens to a round
/// number when a value falls outside; a fixed one keeps its range (values outside are cut off).
struct PlotAxis {
    QString title;
    double lowest = 0.0;
    double highest = 1.0;
    bool grows = true;
};

/// What a plot pane shows: the run's measures against round or step.
struct PlotSetup {
    /// "round" or "step": the horizontal axis' title (capitalised) and the word of the stop line.
    QString unit;
    PlotAxis left;
    PlotAxis right;  // unused when no measure is drawn against it
    std::vector<PlotMeasure> measures;
};

/// The plot of a program's measure table: its unit, and each measure by its column, its scale
/// and the decimals of its kind, against the axes `left` and `right`.
template <typename Row, std::size_t N>
PlotSetup PlotSetupOf(const MeasureTable<Row, N>& table, PlotAxis left, PlotAxis right) {
    const auto text = [](std::string_view view) {
        return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
    };
    PlotSetup setup{.unit = text(table.unit), .left = left, .right = right, .measures = {}};
    for (const Measure<Row>& measure : table.measures) {
        if (table.Reported(measure))
            setup.measures.push_back({text(measure.column), measure.scale, Decimals(measure.kind)});
    }
    return setup;
}

/// A measure as the pane takes it: its value, or NaN (no point, an empty number) where the run
/// has none.
template <typename T>
double PlotValue(const std::optional<T>& value) {
    return value ? static_cast<double>(*value) : std::nan("");
}

/// The live chart of a run: the measures drawn as curves against round or step (a legend, the
/// horizontal axis and one or two value axes titled), and the latest value of every measure as
/// a number under the plot. It makes two widgets in the pane that holds it, the chart (View())
/// and the numbers (Numbers()), which the pane lays out.
///
/// The run calls Append() once per round or step; that only stores the point, so it costs a
/// few nanoseconds. Flush() (the run pump's frame, through SimulationForm::RefreshScreen) hands
/// the curves to the chart, which then redraws once; during a run at most ten times a second,
/// so that the plot costs the fastest run little; outside a run at once.
class PlotChart {
  public:
    /// The chart of `setup`, its widgets made in `pane` (in the pane's font).
    PlotChart(PlotSetup setup, QWidget& pane);
    ~PlotChart();
    PlotChart(const PlotChart&) = delete;
    PlotChart& operator=(const PlotChart&) = delete;

    const PlotSetup& Setup() const { return setup_; }
    /// The chart's view and the box of the numbers under it, for the pane's layout.
    QChartView* View() const { return view_; }
    QWidget* Numbers() const { return numbersBox_; }

    /// Starts fresh curves and blanks the numbers (on the screen at the next Flush()).
    void Clear();
    /// The measures at round or step `x`, one value per measure of the setup in its order; NaN
    /// where a measure has no value (no point, a blank number). Shown at the next Flush().
    void Append(double x, std::span<const double> values);
    /// Puts the points appended since the last flush on the chart and the latest values under
    /// it, and widens the axes where the points need it. During a run (SetRunning(true)) does
    /// nothing within a tenth of a second of the last time it did (a fresh run's curves, too,
    /// appear by then); every flush outside a run shows everything.
    void Flush();
    /// Flush() without the wait during a run: the screen shows every point now.
    void FlushNow();
    /// Whether a run goes on: it sets how often Flush() redraws.
    void SetRunning(bool running) { running_ = running; }

    // For tests and screenshots.
    /// The curve of the measure at `index` in the setup; nullptr when it is not drawn.
    QLineSeries* Curve(std::size_t index) const { return curves_.at(index); }
    /// The number shown for the measure at `index`.
    QString ValueText(std::size_t index) const;
    QValueAxis* HorizontalAxis() const { return xAxis_; }
    QValueAxis* Axis(PlotScale scale) const;

  private:
    /// The range of one axis and whether the points of the last flushes left it.
    struct Range {
        double lowest, highest;
        bool changed = false;
    };

    void MakeChart(QWidget& pane);
    void MakeNumbers(QWidget* box);
    void Widen(Range& range, double value, bool grows) const;
    void ApplyRange(QValueAxis* axis, Range& range, bool horizontal);

    PlotSetup setup_;
    QChart* chart_ = nullptr;
    QChartView* view_ = nullptr;
    QWidget* numbersBox_ = nullptr;
    QValueAxis* xAxis_ = nullptr;
    QValueAxis* leftAxis_ = nullptr;
    QValueAxis* rightAxis_ = nullptr;
    std::vector<QLineSeries*> curves_;    // per measure; nullptr for kNone
    std::vector<QList<QPointF>> points_;  // per measure: the run's points so far
    std::vector<bool> pending_;           // per measure: points not yet on the chart
    std::vector<QLabel*> numbers_;        // per measure
    std::vector<double> latest_;          // per measure: the value to show
    bool latestPending_ = false;
    bool running_ = false;
    QElapsedTimer sinceRedraw_;  // since the chart last took the points; invalid: at once
    Range xRange_{0.0, 1.0};
    Range leftRange_{0.0, 1.0};
    Range rightRange_{0.0, 1.0};
};

}  // namespace common::ui
