#include "ui/looks.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace common::ui {
namespace {

TEST(Looks, ColoursConvertBothWays) {
    constexpr Colour kOdd{1, 128, 254};
    EXPECT_EQ(ToColour(ToQColor(kOdd)), kOdd);
    EXPECT_EQ(ToQColor(colours::kNavy), QColor(0, 0, 128));
}

TEST(Looks, FontsHaveTheLayoutsPixelSizes) {
    EXPECT_EQ(WindowFont().pixelSize(), 12);
    EXPECT_EQ(CaptionLook().font.pixelSize(), 13);
    EXPECT_TRUE(CaptionLook().font.bold());
    EXPECT_EQ(CaptionLook().ink, QColor(0, 0, 128));
    EXPECT_EQ(CounterLabelLook().font.pixelSize(), 16);
    EXPECT_EQ(CounterLabelLook().ground, QColor(0, 0, 128));
    EXPECT_EQ(HeavyFont(19).pixelSize(), 19);
    EXPECT_GE(QFontInfo(HeavyFont(19)).weight(), QFont::Bold);
}

}  // namespace
}  // namespace common::ui
