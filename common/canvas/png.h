#pragma once

#include <string>

#include "canvas/canvas.h"

namespace common {

/// The canvas as the bytes of a PNG file: 8 bits per red, green and blue, no alpha, exactly
/// the canvas's pixels; empty should the encoding fail. Needs no display: Qt's image writer
/// works without an application object.
std::string EncodePng(const Canvas& canvas);

}  // namespace common
