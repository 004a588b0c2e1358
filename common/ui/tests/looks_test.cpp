/*
 * Checks the colour conversion, the fonts, the contrast measure and the palette adjustment behind
 * the windows' looks. ContrastRatio is first pinned to known values and then serves as the
 * yardstick for WithReadableGreyedTexts. That test builds a palette from each theme, has it
 * adjusted and measures the greyed texts against both grounds they may lie on.
 */
#include "ui/looks.h"

#include <QFontInfo>
#include <QPalette>

#include <gtest/gtest.h>

namespace common::ui {
namespace {

TEST(Looks, ColoursConvertBothWays) {
    // Three different values, so that swapped channels would show.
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
    // QFontInfo describes the font actually matched on the machine, not the one asked for.
    EXPECT_GE(QFontInfo(HeavyFont(19)).weight(), QFont::Bold);
}

TEST(Looks, ContrastRatioRunsFromOneToTwentyOne) {
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::white), 1.0);
    // The ratio is (L1 + 0.05) / (L2 + 0.05), so luminances 1 and 0 give 1.05 / 0.05 = 21.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    // Grey 118 has a luminance of about 0.181, and 1.05 / 0.231 is about 4.54. A middle value also
    // tests the gamma curve, which black and white do not.
    EXPECT_NEAR(ContrastRatio(QColor(118, 118, 118), Qt::white), 4.54, 0.01);
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::red, Qt::blue), ContrastRatio(Qt::blue, Qt::red));
}

struct ThemeCase {
    const char* name;
    QColor ground;    // window, button and field ground
    QColor midlight;  // the panels' ground
    QColor text;      // live texts
    QColor greyed;    // the theme's greyed texts
};

// A light theme whose greys nearly vanish on the panels, a dark one, and one whose greys
// already read well (kept as they are).
const ThemeCase kThemes[] = {
    {"Light", QColor(239, 239, 239), QColor(202, 202, 202), Qt::black, QColor(190, 190, 190)},
    {"Dark", QColor(53, 53, 53), QColor(66, 66, 66), Qt::white, QColor(90, 90, 90)},
    {"Readable", Qt::white, Qt::white, Qt::black, QColor(100, 100, 100)},
};

class GreyedTextTest : public testing::TestWithParam<ThemeCase> {};

TEST_P(GreyedTextTest, ReadsOnEveryGroundYetStaysLighterThanLiveText) {
    const ThemeCase& theme = GetParam();
    QPalette palette;
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
        palette.setColor(role, theme.ground);
    palette.setColor(QPalette::Midlight, theme.midlight);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, theme.text);
        // Must follow the line above: setColor without a group sets the role in every group,
        // Disabled included.
        palette.setColor(QPalette::Disabled, role, theme.greyed);
    }
    const QPalette readable = WithReadableGreyedTexts(palette);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        const QColor greyed = readable.color(QPalette::Disabled, role);
        for (const QColor& ground : {theme.ground, theme.midlight}) {
            EXPECT_GE(ContrastRatio(greyed, ground), kGreyedTextContrast)
                << greyed.name().toStdString();
            // Comparing ratios instead of brightness works for light and dark themes alike.
            EXPECT_LT(ContrastRatio(greyed, ground), ContrastRatio(theme.text, ground));
        }
        // A grey that reads well already must come back unchanged. On midlight the theme's own
        // grey has a ratio of about 5.9 in Readable, against 1.1 in Light and 1.5 in Dark.
        if (ContrastRatio(theme.greyed, theme.midlight) >= kGreyedTextContrast) {
            EXPECT_EQ(greyed, theme.greyed);
        }
        EXPECT_EQ(readable.color(QPalette::Active, role), theme.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, GreyedTextTest, testing::ValuesIn(kThemes),
                         [](const testing::TestParamInfo<ThemeCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace common::ui
