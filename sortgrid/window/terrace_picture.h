#pragma once

#include <QPixmap>

namespace sortgrid {

/// The side of the decorative picture, in pixels.
inline constexpr int kTerracePictureSide = 110;

/// The window's decorative picture: a seaside terrace under a summer sky (a striped parasol over
/// a table and two chairs, a stone balustrade, a potted plant, the sea with a sail beyond),
/// 110 x 110 pixels, drawn by code.
QPixmap TerracePicture();

}  // namespace sortgrid
