// Pictures in Qt's image formats other than PNG, for --picture FILE.jpg, .bmp, ...
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <algorithm>

#include "sweep/qt_module/qt_drawing.h"

namespace common {
namespace {

class QtImageWriter final : public QtPictures {
  public:
    std::vector<std::string> Formats() const override {
        std::vector<std::string> formats;
        for (const QByteArray& format : QImageWriter::supportedImageFormats())
            formats.push_back(format.toLower().toStdString());
        std::sort(formats.begin(), formats.end());
        formats.erase(std::unique(formats.begin(), formats.end()), formats.end());
        return formats;
    }

    std::string Encode(const std::uint32_t* pixels, int width, int height,
                       const std::string& format) const override {
        const QImage image(reinterpret_cast<const uchar*>(pixels), width, height, width * 4,
                           QImage::Format_RGB32);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, QByteArray::fromStdString(format));
        if (!writer.write(image.convertToFormat(QImage::Format_RGB888))) return {};
        return bytes.toStdString();
    }
};

}  // namespace

const QtPictures& QtImageWriterPictures() {
    static const QtImageWriter pictures;
    return pictures;
}

}  // namespace common
