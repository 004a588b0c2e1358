/*
 * Loads a PNG file and compares it with a canvas in three steps, load, size, then colours, and
 * returns at the first mismatch with a message that says where it was found.
 */
#pragma once

// For tests: whether a PNG file shows exactly a canvas's pixels (decoded with Qt's image
// reader).

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>

#include "canvas/canvas.h"

namespace common::testing {

inline ::testing::AssertionResult PngShowsCanvas(const std::filesystem::path& path,
                                                 const Canvas& canvas) {
    const QImage image(QString::fromStdString(path.string()), "PNG");
    if (image.isNull()) return ::testing::AssertionFailure() << "no PNG at " << path;
    // The loops below take their bounds from the canvas and read the image at the same
    // coordinates, so the sizes have to agree first.
    if (image.size() != QSize(canvas.Width(), canvas.Height()))
        return ::testing::AssertionFailure() << "size " << image.width() << " x " << image.height();
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const Colour colour = canvas.Pixel(x, y);
            // Alpha is not compared, since a Colour has none.
            if (qRed(pixel) != colour.red || qGreen(pixel) != colour.green ||
                qBlue(pixel) != colour.blue)
                return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace common::testing
