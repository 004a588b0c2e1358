/*
 * Draws a filled ground, an ellipse and a slanted line in several colours, encodes the canvas with
 * EncodePng, and decodes the bytes in memory to compare size and pixels.
 */
#include "canvas/png.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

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

}  // namespace
}  // namespace common
