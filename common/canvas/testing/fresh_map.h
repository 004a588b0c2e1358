#pragma once
// For the grid programs' tests: a map drawn from scratch, to compare a map drawn move by move
// (or a window's) against.

#include "canvas/canvas.h"

namespace common::testing {

/// The map of `world` that the program's `MapDrawing` draws from scratch on a fresh `width` x
/// `height` canvas: cleared (ClearMap), then every cell drawn (DrawMap).
template <typename MapDrawing, typename World>
Canvas FreshMap(int width, int height, const World& world) {
    Canvas canvas(width, height);
    MapDrawing map(canvas, world);
    map.ClearMap();
    map.DrawMap();
    return canvas;
}

}  // namespace common::testing
