#pragma once

#include <string>

#include "canvas/canvas.h"

namespace common {

/// The canvas as the bytes of a PNG file: 8 bits per red, green and blue, no alpha, exactly
/// the canvas's pixels; empty should the encoding fail. Written with libpng, so pictures need
/// neither Qt nor a display.
std::string EncodePng(const Canvas& canvas);

}  // namespace common
