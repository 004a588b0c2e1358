#include "ui/canvas_view.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

namespace common::ui {

CanvasView::CanvasView(int width, int height, QWidget* parent)
    : QWidget(parent), canvas_(width, height) {
    // Every paint covers its whole area, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasView::Flush() {
    const PixelRect damage = canvas_.TakeDamage();
    if (!damage.IsEmpty()) update(damage.left, damage.top, damage.width, damage.height);
}

QImage CanvasView::Image() const {
    return QImage(reinterpret_cast<const uchar*>(canvas_.Bits()), canvas_.Width(), canvas_.Height(),
                  static_cast<qsizetype>(canvas_.Width()) * 4, QImage::Format_RGB32)
        .copy();
}

void CanvasView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The canvas's own pixels, wrapped without a copy.
    const QImage image(reinterpret_cast<const uchar*>(canvas_.Bits()), canvas_.Width(),
                       canvas_.Height(), static_cast<qsizetype>(canvas_.Width()) * 4,
                       QImage::Format_RGB32);
    const QRect area = event->rect();
    const QRect shown = area & image.rect();
    if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), image, shown);
    // Beyond a canvas smaller than the view: black, like a fresh canvas.
    const QRegion rest = QRegion(area) - QRegion(image.rect());
    for (const QRect& part : rest) painter.fillRect(part, Qt::black);
}

}  // namespace common::ui
