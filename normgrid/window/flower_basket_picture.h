#pragma once

#include <QPixmap>

namespace normgrid {

/// The size of the decorative picture, in pixels.
inline constexpr int kFlowerBasketWidth = 160;
inline constexpr int kFlowerBasketHeight = 120;

/// The window's decorative picture: a wicker basket of spring flowers (tulips, daffodils, daisies
/// and grape hyacinths among their leaves) on a table before a pale wall, 160 x 120 pixels,
/// drawn by code.
QPixmap FlowerBasketPicture();

}  // namespace normgrid
