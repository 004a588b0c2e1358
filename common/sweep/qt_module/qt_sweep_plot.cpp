// The sweep plot drawn with Qt Charts, as PNG or SVG bytes: the Qt module's half of
// sweep/sweep_plot.h, which has checked what it is asked and writes the file.
#include "sweep/qt_module/qt_drawing.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>

namespace common {
namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 600;
constexpr int kCaptionHeight = 36;

/// A QApplication for the chart's widgets, on the offscreen platform when there is no display.
/// Qt's notes on its set-up (a missing runtime folder, fonts) would land among the program's
/// messages on standard error; a plot drawn without a window has no use for them.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void EnsureApplication() {
    if (QApplication::instance()) return;
    qInstallMessageHandler(QuietMessages);
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "sweep-plot";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

std::optional<double> Number(const std::string& text) {
    double value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || stop != text.data() + text.size()) return {};
    return value;
}

struct Point {
    double x;
    MeasureSummary value;
};

class QtPlotDrawing final : public PlotDrawing {
  public:
    bool Draw(const SweepSummary& summary, std::size_t m, const std::string& caption, bool svg,
              std::string& bytesOut, std::string& error) const override {
        const auto fail = [&error](std::string message) {
            error = std::move(message);
            return false;
        };
        const std::string& measure = summary.measures[m];
        EnsureApplication();

        // The x values: the first varied parameter's numbers, or its texts in order of appearance.
        std::vector<std::string> xTexts;
        bool numeric = true;
        for (const auto& row : summary.rows) {
            if (std::find(xTexts.begin(), xTexts.end(), row.values[0]) == xTexts.end())
                xTexts.push_back(row.values[0]);
            numeric = numeric && Number(row.values[0]).has_value();
        }
        const auto xOf = [&](const std::string& text) {
            if (numeric) return *Number(text);
            return static_cast<double>(std::find(xTexts.begin(), xTexts.end(), text) -
                                       xTexts.begin());
        };
        std::vector<std::string> curveNames;
        std::map<std::string, std::vector<Point>> curves;
        for (const auto& row : summary.rows) {
            const std::string curve = row.values.size() > 1 ? row.values[1] : std::string();
            if (!curves.contains(curve)) curveNames.push_back(curve);
            if (row.measures[m].n > 0)
                curves[curve].push_back({xOf(row.values[0]), row.measures[m]});
        }

        auto* chart = new QChart();
        chart->setTitle(QString::fromStdString(measure + " at the end of each run against " +
                                               summary.varied[0] + ": mean and 95 % interval"));
        chart->setAnimationOptions(QChart::NoAnimation);
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        std::vector<QAbstractSeries*> series;
        int colourIndex = 0;
        for (const auto& name : curveNames) {
            auto& points = curves[name];
            std::stable_sort(points.begin(), points.end(),
                             [](const Point& a, const Point& b) { return a.x < b.x; });
            const QColor colour = QColor::fromHsv((colourIndex++ * 137) % 360, 200, 200);
            auto* mean = new QLineSeries();
            auto* upper = new QLineSeries();
            auto* lower = new QLineSeries();
            for (const auto& point : points) {
                const bool band = point.value.n >= 2;
                const double top = band ? point.value.ciHigh : point.value.mean;
                const double bottom = band ? point.value.ciLow : point.value.mean;
                mean->append(point.x, point.value.mean);
                upper->append(point.x, top);
                lower->append(point.x, bottom);
                low = std::min(low, bottom);
                high = std::max(high, top);
            }
            auto* area = new QAreaSeries(upper, lower);
            // The area series draws its bounds but does not own them: it deletes them as their
            // parent.
            upper->setParent(area);
            lower->setParent(area);
            QColor shade = colour;
            shade.setAlpha(60);
            area->setBrush(shade);
            area->setPen(Qt::NoPen);
            mean->setPen(QPen(colour, 2));
            mean->setPointsVisible(true);
            mean->setName(QString::fromStdString(
                summary.varied.size() > 1 ? summary.varied[1] + " = " + name : measure));
            chart->addSeries(area);
            chart->addSeries(mean);
            for (auto* marker : chart->legend()->markers(area)) marker->setVisible(false);
            series.push_back(area);
            series.push_back(mean);
        }
        if (!std::isfinite(low)) return fail("no run has a value of " + measure + " to plot");
        if (high - low < 1e-12) {
            low -= 0.5;
            high += 0.5;
        }
        const double margin = (high - low) * 0.05;

        QAbstractAxis* xAxis = nullptr;
        if (numeric) {
            auto* axis = new QValueAxis();
            double first = std::numeric_limits<double>::infinity(), last = -first;
            for (const auto& text : xTexts) {
                first = std::min(first, *Number(text));
                last = std::max(last, *Number(text));
            }
            if (last - first < 1e-12) {
                first -= 0.5;
                last += 0.5;
            }
            axis->setRange(first, last);
            axis->setLabelFormat("%g");
            // Evenly spread values (a range) then get a tick each.
            if (xTexts.size() >= 2 && xTexts.size() <= 11)
                axis->setTickCount(static_cast<int>(xTexts.size()));
            xAxis = axis;
        } else {
            auto* axis = new QCategoryAxis();
            axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
            for (std::size_t i = 0; i < xTexts.size(); ++i)
                axis->append(QString::fromStdString(xTexts[i]), static_cast<double>(i));
            axis->setRange(-0.5, static_cast<double>(xTexts.size()) - 0.5);
            xAxis = axis;
        }
        xAxis->setTitleText(QString::fromStdString(summary.varied[0]));
        auto* yAxis = new QValueAxis();
        yAxis->setRange(low - margin, high + margin);
        yAxis->setTitleText(QString::fromStdString(measure));
        chart->addAxis(xAxis, Qt::AlignBottom);
        chart->addAxis(yAxis, Qt::AlignLeft);
        for (auto* one : series) {
            one->attachAxis(xAxis);
            one->attachAxis(yAxis);
        }
        chart->legend()->setVisible(true);
        chart->legend()->setAlignment(Qt::AlignRight);

        QGraphicsScene scene(0, 0, kWidth, kHeight);
        scene.setBackgroundBrush(Qt::white);
        scene.addItem(chart);  // the scene owns the chart from here
        chart->setGeometry(0, 0, kWidth, kHeight - kCaptionHeight);
        auto* text = scene.addSimpleText(QString::fromStdString(caption));
        text->setPos((kWidth - text->boundingRect().width()) / 2, kHeight - kCaptionHeight + 8);

        // Drawn into memory, then written whole the one way every result is (OutputFile).
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (svg) {
            QSvgGenerator generator;
            generator.setOutputDevice(&buffer);
            generator.setSize(QSize(kWidth, kHeight));
            generator.setViewBox(QRect(0, 0, kWidth, kHeight));
            generator.setTitle(chart->title());
            QPainter painter(&generator);
            scene.render(&painter);
        } else {
            QImage image(kWidth, kHeight, QImage::Format_ARGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                scene.render(&painter);
            }
            if (!image.save(&buffer, "PNG")) return fail("cannot draw the plot as PNG");
        }
        buffer.close();
        bytesOut.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return true;
    }
};

}  // namespace

const PlotDrawing& QtSweepPlotDrawing() {
    static const QtPlotDrawing drawing;
    return drawing;
}

}  // namespace common
