#pragma once

#include <algorithm>
#include <cstdint>

namespace common {

/// How a square wrap-around world of `side` x `side` cells lies on a map canvas of `width` x
/// `height` pixels, from its top-left corner along each axis alike.
///
/// While a side of the map has at least one pixel for each cell, every cell is a square of
/// Pitch() = min(width, height) / side pixels (a 50-cell world on a 400-pixel map: 8 pixels).
/// A world with more cells a side than that is scaled down: Pitch() is 0, and cell index i
/// (0-based) lies on pixel floor(i x pixels / side); of the cells that share a pixel the first
/// one stands for them all, the others are not shown (Shown), so that drawing cells one by
/// one, in any order, leaves the picture a drawing of the whole world would make.
class MapScale {
  public:
    MapScale(int width, int height, int side)
        : pixels_(std::max(0, std::min(width, height))),
          side_(std::max(1, side)),
          pitch_(pixels_ / side_) {}

    /// Pixels a cell a side; 0 when the world is scaled down.
    int Pitch() const { return pitch_; }
    /// The first pixel of cell index `index` (0..side - 1) along an axis.
    int Start(int index) const {
        if (pitch_ > 0) return index * pitch_;
        return static_cast<int>(std::int64_t{index} * pixels_ / side_);
    }
    /// Whether cell index `index` shows along its axis: always, unless the world is scaled
    /// down and an earlier cell shares its pixel.
    bool Shown(int index) const {
        if (pitch_ > 0) return true;
        // The first cell on pixel x is ceil(x * side / pixels).
        const std::int64_t x = Start(index);
        return (x * side_ + pixels_ - 1) / pixels_ == index;
    }

  private:
    int pixels_;
    int side_;
    int pitch_;
};

/// The side of the picture of a world of `side` cells a side whose map is `mapSide` pixels a
/// side: the map's, or one pixel a cell when the world has more cells a side than that.
constexpr int PictureSide(int side, int mapSide) {
    return std::max(side, mapSide);
}

}  // namespace common
