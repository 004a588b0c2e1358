#pragma once

#include "canvas/canvas.h"

#include <QImage>
#include <QWidget>

namespace common::ui {

/// A world view: shows the Canvas it owns. The program draws on `Canvas()` (no Qt needed);
/// `Flush()` asks the window system to repaint the part drawn on since the last flush, and
/// every paint copies the retained picture, never redrawing the world, so uncovering the window
/// keeps the picture. The run pump flushes every frame.
class CanvasView : public QWidget {
    Q_OBJECT

  public:
    /// A view with a black canvas of its own size.
    CanvasView(int width, int height, QWidget* parent = nullptr);

    common::Canvas& Canvas() { return canvas_; }
    const common::Canvas& Canvas() const { return canvas_; }

    /// A copy of the canvas' pixels: what the view shows.
    QImage Image() const;

    /// Schedules a repaint of the damaged part of the canvas.
    void Flush();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    common::Canvas canvas_;
};

}  // namespace common::ui
