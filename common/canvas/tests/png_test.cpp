#include "canvas/png.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <cstdint>

namespace common {
namespace {

TEST(Png, DecodesToTheCanvasPixelForPixel) {
    Canvas canvas(37, 23);  // odd sizes: rows of the file are not whole words
    canvas.SetBrush(colours::kAqua);
    canvas.Fill();
    canvas.SetPen(colours::kNavy);
    canvas.SetBrush({12, 200, 77});
    canvas.Ellipse(3, 2, 20, 15);
    canvas.SetPen({255, 1, 254});
    canvas.MoveTo(0, 22);
    canvas.LineTo(36, 0);

    const std::string png = EncodePng(canvas);
    ASSERT_FALSE(png.empty());
    // A PNG file begins with the byte 0x89 and then the letters PNG, hence the offset of 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const QImage image =
        QImage::fromData(QByteArray(png.data(), static_cast<qsizetype>(png.size())), "PNG");
    ASSERT_EQ(image.width(), canvas.Width());
    ASSERT_EQ(image.height(), canvas.Height());
    // EncodePng converts the image to RGB888 before writing it, so no alpha channel should come
    // back.
    EXPECT_FALSE(image.hasAlphaChannel());
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const Colour expected = canvas.Pixel(x, y);
            ASSERT_EQ(Colour(qRed(pixel), qGreen(pixel), qBlue(pixel)), expected) << x << "," << y;
        }
    }
}

// The file Qt's image writer makes of the canvas, as the programs wrote their pictures before.
std::string QtPng(const Canvas& canvas) {
    const QImage image(reinterpret_cast<const uchar*>(canvas.Bits()), canvas.Width(),
                       canvas.Height(), canvas.Width() * 4, QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    EXPECT_TRUE(writer.write(image.convertToFormat(QImage::Format_RGB888)));
    return bytes.toStdString();
}

TEST(Png, IsByteForByteWhatQtsImageWriterMade) {
    // Plain, few-coloured and noisy canvases, small and large (several compressed chunks).
    struct Case {
        int width, height, colours;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{37, 23, 3}, Case{400, 400, 4}, Case{1021, 777, 2},
                          Case{640, 480, 1 << 24}}) {
        Canvas canvas(c.width, c.height);
        std::uint32_t state = 12345;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                state = state * 1664525u + 1013904223u;
                const std::uint32_t v = (state >> 8) % static_cast<std::uint32_t>(c.colours);
                canvas.SetPen({static_cast<std::uint8_t>(v * 85), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16)});
                canvas.Rectangle(x, y, x + 1, y + 1);
            }
        EXPECT_EQ(EncodePng(canvas), QtPng(canvas)) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace common
