/*
 * Checks the two button pictures and the greyed twin pixel by pixel, telling drawn pixels from
 * empty ones by their alpha.
 */
#include "ui/picture_button.h"

#include <QImage>

#include <gtest/gtest.h>

namespace common::ui {
namespace {

// Any alpha above 0 counts, so half-transparent edges are drawn pixels too.
int OpaquePixels(const QImage& image) {
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return opaque;
}

TEST(ButtonPictures, AreEighteenSquareAndDrawn) {
    for (const QPixmap& picture : {CheckMarkPicture(), ExitDoorPicture()}) {
        EXPECT_EQ(picture.size(), QSize(kButtonPictureSide, kButtonPictureSide));
        EXPECT_GT(OpaquePixels(picture.toImage()), 30);
    }
}

TEST(ButtonPictures, GreyedTwinKeepsTheShapeInGreyAndWhiteOnly) {
    const QImage picture = CheckMarkPicture().toImage();
    const QImage twin = GreyedTwin(CheckMarkPicture()).toImage();
    ASSERT_EQ(twin.size(), picture.size());
    for (int y = 0; y < twin.height(); ++y) {
        for (int x = 0; x < twin.width(); ++x) {
            const QColor colour = twin.pixelColor(x, y);
            // The colour of a fully transparent pixel is not seen, so it may be anything.
            if (colour.alpha() == 0) continue;
            EXPECT_EQ(colour.red(), colour.green()) << x << "," << y;  // no colour left
            EXPECT_EQ(colour.green(), colour.blue()) << x << "," << y;
        }
    }
    // The twin may have more drawn pixels than the picture, but fewer would mean that part of the
    // shape is lost.
    EXPECT_GE(OpaquePixels(twin), OpaquePixels(picture));
}

}  // namespace
}  // namespace common::ui
