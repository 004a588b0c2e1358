#pragma once

#include <string>

#include "sweep/sweep_summary.h"

namespace common {

/// Whether `path` names a picture the sweep plot writes: ".png" or ".svg" (any case).
bool SweepPlotFormatKnown(const std::string& path);

/// Draws the final value of `measure` against the first varied parameter of `summary`, one curve
/// per value of the second (if any), each the mean with its 95 % interval shaded, the axes titled
/// with the parameter's and the measure's names, a legend, and `caption` under the chart. Writes
/// PNG or SVG by the name's extension, whole or not at all. Needs no display: without one the
/// offscreen platform is used. An existing file at `path` is replaced only with `overwrite`.
/// Returns false with `error` holding one line (also for more than two varied parameters, which
/// one chart cannot show apart).
bool WriteSweepPlot(const SweepSummary& summary, const std::string& measure,
                    const std::string& caption, const std::string& path, std::string& error,
                    bool overwrite = true);

}  // namespace common
