#pragma once
// The map of a grid program (normgrid, sortgrid) as its window draws it during a run, on a
// picture of its own: what a run without a window writes (--picture) and films (--movie).

#include "canvas/drawn_picture.h"
#include "canvas/map_scale.h"

namespace common {

/// The window's map `Drawing`, `width` x `height` pixels (the window's map size), on a canvas
/// of its own.
template <typename Drawing, int width, int height>
class MapPicture : public DrawnPicture<Drawing> {
  public:
    /// The picture of `world`, which `choices` made: the window's map size, or one pixel a
    /// cell when the world has more cells a side than the map has pixels. The window's map
    /// starts black at its size; each run's set-up clears and draws it whole.
    template <typename World, typename Choices>
    MapPicture(const World& world, const Choices& choices)
        : DrawnPicture<Drawing>(PictureSide(choices.size, width), PictureSide(choices.size, height),
                                world) {}
};

}  // namespace common
