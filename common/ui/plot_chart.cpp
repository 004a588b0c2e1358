#include "ui/plot_chart.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace common::ui {

namespace {

constexpr int kNumberColumns = 2;  // measures side by side under the plot
// During a run the chart and the numbers follow the points at most this often: a chart redraw
// costs milliseconds, and ten a second read as live.
constexpr qint64 kRunRedrawMilliseconds = 100;

/// The smallest of 1, 2, 5 times a power of ten that is at least `value` (> 0).
double RoundUp(double value) {
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power >= value * (1.0 - 1e-12)) return step * power;
    }
    return 10.0 * power;
}

/// Ticks for a span of 1, 2 or 5 times a power of ten: fifths, or quarters for 2.
double TickInterval(double span) {
    const double power = std::pow(10.0, std::floor(std::log10(span) + 1e-12));
    const bool two = std::abs(span / power - 2.0) < 1e-9;
    return span / (two ? 4.0 : 5.0);
}

QString Capitalised(const QString& word) {
    return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

}  // namespace

PlotChart::PlotChart(PlotSetup setup, QWidget& pane)
    : setup_(std::move(setup)),
      points_(setup_.measures.size()),
      pending_(setup_.measures.size(), false),
      latest_(setup_.measures.size(), std::nan("")),
      xRange_{0.0, 1.0},
      leftRange_{setup_.left.lowest, setup_.left.highest},
      rightRange_{setup_.right.lowest, setup_.right.highest} {
    MakeChart(pane);
    numbersBox_ = new QWidget(&pane);
    MakeNumbers(numbersBox_);
}

PlotChart::~PlotChart() = default;

void PlotChart::MakeChart(QWidget& pane) {
    chart_ = new QChart();
    chart_->setBackgroundRoundness(0);
    chart_->setMargins(QMargins(2, 2, 2, 2));
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->legend()->setFont(pane.font());

    const auto addAxis = [&](const QString& title, Qt::Alignment side) {
        auto* axis = new QValueAxis();
        axis->setTitleText(title);
        axis->setTitleFont(pane.font());
        axis->setLabelsFont(pane.font());
        axis->setLabelFormat(QStringLiteral("%g"));
        axis->setTickType(QValueAxis::TicksDynamic);
        chart_->addAxis(axis, side);
        return axis;
    };
    xAxis_ = addAxis(Capitalised(setup_.unit), Qt::AlignBottom);
    leftAxis_ = addAxis(setup_.left.title, Qt::AlignLeft);
    bool anyRight = false;
    for (const PlotMeasure& measure : setup_.measures)
        anyRight |= measure.scale == PlotScale::kRight;
    if (anyRight) rightAxis_ = addAxis(setup_.right.title, Qt::AlignRight);

    for (const PlotMeasure& measure : setup_.measures) {
        if (measure.scale == PlotScale::kNone) {
            curves_.push_back(nullptr);
            continue;
        }
        auto* curve = new QLineSeries();
        curve->setName(measure.name);
        chart_->addSeries(curve);
        curve->attachAxis(xAxis_);
        curve->attachAxis(measure.scale == PlotScale::kLeft ? leftAxis_ : rightAxis_);
        curves_.push_back(curve);
    }
    xRange_.changed = leftRange_.changed = rightRange_.changed = true;
    ApplyRange(xAxis_, xRange_, true);
    ApplyRange(leftAxis_, leftRange_, false);
    if (rightAxis_ != nullptr) ApplyRange(rightAxis_, rightRange_, false);

    view_ = new QChartView(chart_, &pane);
    view_->setObjectName(QStringLiteral("PlotView"));
    // Plain lines: a run's curves of a few thousand points draw several times faster without
    // antialiasing.
    view_->setRenderHint(QPainter::Antialiasing, false);
    view_->setFrameStyle(QFrame::NoFrame);
}

void PlotChart::MakeNumbers(QWidget* box) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    for (std::size_t i = 0; i < setup_.measures.size(); ++i) {
        const int row = static_cast<int>(i) / kNumberColumns;
        const int column = static_cast<int>(i) % kNumberColumns * 2;
        auto* caption = new QLabel(setup_.measures[i].name, box);
        auto* number = new QLabel(box);
        number->setObjectName(setup_.measures[i].name + QStringLiteral("Value"));
        number->setTextFormat(Qt::PlainText);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, row, column);
        grid->addWidget(number, row, column + 1);
        numbers_.push_back(number);
    }
    for (int column = 1; column < kNumberColumns * 2; column += 2)
        grid->setColumnStretch(column, 1);
}

void PlotChart::Clear() {
    for (QList<QPointF>& points : points_) points.clear();
    std::fill(pending_.begin(), pending_.end(), true);
    std::fill(latest_.begin(), latest_.end(), std::nan(""));
    xRange_ = {0.0, 1.0, true};
    leftRange_ = {setup_.left.lowest, setup_.left.highest, true};
    rightRange_ = {setup_.right.lowest, setup_.right.highest, true};
    latestPending_ = true;
}

void PlotChart::Append(double x, std::span<const double> values) {
    Widen(xRange_, x, true);
    const std::size_t count = std::min(values.size(), setup_.measures.size());
    for (std::size_t i = 0; i < count; ++i) {
        const double value = values[i];
        latest_[i] = value;
        if (curves_[i] == nullptr || std::isnan(value)) continue;
        points_[i].append(QPointF(x, value));
        pending_[i] = true;
        if (setup_.measures[i].scale == PlotScale::kLeft) {
            Widen(leftRange_, value, setup_.left.grows);
        } else {
            Widen(rightRange_, value, setup_.right.grows);
        }
    }
    latestPending_ = true;
}

void PlotChart::Widen(Range& range, double value, bool grows) const {
    if (!grows || !std::isfinite(value)) return;
    if (value > range.highest) {
        range.highest = range.lowest + RoundUp(value - range.lowest);
        range.changed = true;
    }
    if (value < range.lowest) {
        range.lowest = range.highest - RoundUp(range.highest - value);
        range.changed = true;
    }
}

void PlotChart::ApplyRange(QValueAxis* axis, Range& range, bool horizontal) {
    if (!range.changed) return;
    range.changed = false;
    // A round span is 1, 2 or 5 times a power of ten; a fixed range may be any span.
    const double span = range.highest - range.lowest;
    const double interval = std::max(TickInterval(span), horizontal ? 1.0 : 0.0);
    // The axis lays out its ticks at each change: change range and interval in the order that
    // never asks it for more ticks than it will show.
    const bool wider = interval > axis->tickInterval();
    if (wider) axis->setTickInterval(interval);
    axis->setRange(range.lowest, range.highest);
    axis->setTickAnchor(range.lowest);
    if (!wider) axis->setTickInterval(interval);
}

void PlotChart::FlushNow() {
    sinceRedraw_.invalidate();
    Flush();
}

void PlotChart::Flush() {
    if (running_ && sinceRedraw_.isValid() && sinceRedraw_.elapsed() < kRunRedrawMilliseconds) {
        return;
    }
    sinceRedraw_.start();
    // Handing the chart the whole curve at once costs one redraw; appending point by point
    // would relayout the curve at every point.
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        if (!pending_[i] || curves_[i] == nullptr) continue;
        curves_[i]->replace(points_[i]);
        pending_[i] = false;
    }
    ApplyRange(xAxis_, xRange_, true);
    ApplyRange(leftAxis_, leftRange_, false);
    if (rightAxis_ != nullptr) ApplyRange(rightAxis_, rightRange_, false);
    if (latestPending_) {
        latestPending_ = false;
        const QLocale locale;
        for (std::size_t i = 0; i < numbers_.size(); ++i) {
            numbers_[i]->setText(
                std::isnan(latest_[i])
                    ? QString()
                    : locale.toString(latest_[i], 'f', setup_.measures[i].decimals));
        }
    }
}

QString PlotChart::ValueText(std::size_t index) const {
    return numbers_.at(index)->text();
}

QValueAxis* PlotChart::Axis(PlotScale scale) const {
    switch (scale) {
        case PlotScale::kLeft:
            return leftAxis_;
        case PlotScale::kRight:
            return rightAxis_;
        case PlotScale::kNone:
            break;
    }
    return nullptr;
}

}  // namespace common::ui
