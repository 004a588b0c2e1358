#pragma once
// A view of the world as a program's window draws it during a run, on a canvas of its own: the
// picture that a run without a window writes (--picture).

#include "canvas/canvas.h"

namespace common {

/// The window's `Drawing` (made of a canvas and what it draws, such as the world) on a canvas of
/// its own, fed with the same drawing calls through Draw().
template <typename Drawing>
class DrawnPicture {
  public:
    /// A `width` x `height` canvas, and the drawing made of it and `args`.
    template <typename... Args>
    DrawnPicture(int width, int height, const Args&... args)
        : canvas_(width, height), drawing_(canvas_, args...) {}
    DrawnPicture(const DrawnPicture&) = delete;
    DrawnPicture& operator=(const DrawnPicture&) = delete;

    Drawing& Draw() { return drawing_; }
    const common::Canvas& Canvas() const { return canvas_; }

  private:
    common::Canvas canvas_;
    Drawing drawing_;
};

}  // namespace common
