// The Qt module's exported functions (run/qt_pictures.h, sweep/plot_drawing.h): everything else
// in the module is hidden, so that its Qt code is reached only through what they hand out.

#include "sweep/qt_module/qt_drawing.h"

extern "C" __attribute__((visibility("default"))) const common::QtPictures* populace_qt_pictures(
    int version) {
    return version == common::kQtModuleVersion ? &common::QtImageWriterPictures() : nullptr;
}

extern "C" __attribute__((visibility("default"))) const common::PlotDrawing* populace_qt_plot(
    int version) {
    return version == common::kQtModuleVersion ? &common::QtSweepPlotDrawing() : nullptr;
}
