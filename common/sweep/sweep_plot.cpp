#include "sweep/sweep_plot.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "io/output_file.h"
#include "sweep/plot_drawing.h"

namespace common {
namespace {

bool EndsWith(std::string text, std::string_view tail) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool SweepPlotFormatKnown(const std::string& path) {
    return EndsWith(path, ".png") || EndsWith(path, ".svg");
}

bool WriteSweepPlot(const SweepSummary& summary, const std::string& measure,
                    const std::string& caption, const std::string& path, std::string& error,
                    bool overwrite) {
    const auto fail = [&error](std::string message) {
        error = std::move(message);
        return false;
    };
    if (!SweepPlotFormatKnown(path))
        return fail("--plot " + path + ": the picture is written as .png or .svg");
    if (summary.varied.empty()) return fail("the sweep varies no parameter to plot against");
    if (summary.varied.size() > 2)
        return fail("the plot takes one or two varied parameters, and the sweep varies " +
                    std::to_string(summary.varied.size()));
    const auto measureAt = std::find(summary.measures.begin(), summary.measures.end(), measure);
    if (measureAt == summary.measures.end())
        return fail("no measure named '" + measure + "' to plot");
    const auto m = static_cast<std::size_t>(measureAt - summary.measures.begin());
    std::string why;
    const PlotDrawing* drawing = PlotDrawer(why);
    if (drawing == nullptr) return fail("--plot " + path + ": " + why);
    std::string bytes;
    if (!drawing->Draw(summary, m, caption, EndsWith(path, ".svg"), bytes, why)) return fail(why);
    auto file = OutputFile::Replace(path, overwrite, why);
    if (!file || !file->Append(bytes, why) || !file->Commit(why))
        return fail("cannot write " + path + ": " + why);
    return true;
}

}  // namespace common
