#pragma once
// The sweep plot's drawing (Qt Charts, Qt Svg), in the Qt module (populace-qt.so, qt_module/)
// that a sweep or a summary loads only for --plot, so that the programs without a window link no
// Qt; sweep_plot.h checks what it is asked and writes the file. The window's program links the
// module's code instead and hands it over (UseLinkedPlotDrawing). Built together with the
// module, as run/qt_pictures.h says (kQtModuleVersion).

#include <cstddef>
#include <string>

#include "run/qt_pictures.h"
#include "sweep/sweep_summary.h"

namespace common {

/// The sweep plot's chart, as the Qt module offers it.
class PlotDrawing {
  public:
    /// The chart of measure `measure` (an index into summary.measures) against the first varied
    /// parameter of `summary` (one or two varied), `caption` under it, as the bytes of an SVG
    /// file (`svg`) or a PNG file. False with `error` holding one line should the drawing fail.
    virtual bool Draw(const SweepSummary& summary, std::size_t measure, const std::string& caption,
                      bool svg, std::string& bytes, std::string& error) const = 0;

  protected:
    ~PlotDrawing() = default;
};

/// The module's function for the plot, by name: `const PlotDrawing* populace_qt_plot(int
/// version)`, null when `version` is not the module's own.
inline constexpr const char* kPlotDrawingEntry = "populace_qt_plot";

/// The plot's drawing: the one handed over by UseLinkedPlotDrawing, or else the Qt module's,
/// loaded on the first call and kept. Null when it is missing or cannot be loaded, with `error`
/// saying why in one line.
const PlotDrawing* PlotDrawer(std::string& error);

/// Hands over the plot's drawing of a program that links the module's code (the window's).
void UseLinkedPlotDrawing(const PlotDrawing& drawing);

}  // namespace common
