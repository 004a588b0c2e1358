#include "canvas/png.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace common {

std::string EncodePng(const Canvas& canvas) {
    // The canvas keeps its pixels as 0xFFRRGGBB words, the layout of QImage::Format_RGB32; the
    // image wraps them without a copy.
    const QImage image(reinterpret_cast<const uchar*>(canvas.Bits()), canvas.Width(),
                       canvas.Height(), canvas.Width() * 4, QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888))) return {};
    return bytes.toStdString();
}

}  // namespace common
