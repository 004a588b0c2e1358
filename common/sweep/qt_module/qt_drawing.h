#pragma once
// What the Qt module (populace-qt.so) is made of: Qt's image writer for pictures in formats
// other than PNG, and the sweep plot's chart. The module hands them out by the functions of
// qt_module_entry.cpp; the window's program, which links Qt anyway, links this code itself and
// hands them over at its start (app/window_entry.h).

#include "run/qt_pictures.h"
#include "sweep/plot_drawing.h"

namespace common {

const QtPictures& QtImageWriterPictures();
const PlotDrawing& QtSweepPlotDrawing();

}  // namespace common
