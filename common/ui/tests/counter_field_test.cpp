#include "ui/counter_field.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "ui/looks.h"

namespace common::ui {
namespace {

/// The counters' place in the map windows' layouts ("Iteration"), in the window's font.
constexpr int kFieldWidth = 40;
constexpr int kFieldHeight = 21;

/// The first and last columns of the text's ink in `field` as the screen shows it (the frame
/// left out), or nothing when there is none.
std::optional<std::pair<int, int>> InkColumns(QWidget& field) {
    const QImage image = field.grab().toImage();
    const QRgb ground = image.pixel(image.width() / 2, 3);  // above the digits
    std::optional<std::pair<int, int>> ink;
    for (int x = 2; x < image.width() - 2; ++x)
        for (int y = 4; y < image.height() - 4; ++y)
            if (qGray(image.pixel(x, y)) < qGray(ground) - 96) {
                ink = ink ? std::pair(ink->first, x) : std::pair(x, x);
                break;
            }
    return ink;
}

struct NumberCase {
    int number;
    bool windowFont;  // shown in the window's font, as the counters always showed it
};

class CounterFieldTest : public testing::TestWithParam<NumberCase> {};

// Every number shows whole, its ink as wide as in a field with room to spare in the same font;
// the numbers of the default worlds keep the window's font.
TEST_P(CounterFieldTest, ShowsTheWholeNumberInItsPlace) {
    QWidget window;
    window.setFont(WindowFont());
    CounterField field(&window);
    field.setGeometry(0, 0, kFieldWidth, kFieldHeight);
    field.Show(GetParam().number);
    field.Flush();
    EXPECT_EQ(field.text(), QString::number(GetParam().number));
    EXPECT_EQ(field.size(), QSize(kFieldWidth, kFieldHeight));
    if (GetParam().windowFont) {
        EXPECT_EQ(field.font(), window.font());
    }

    CounterField roomy(&window);
    roomy.setFont(field.font());
    roomy.setGeometry(0, 0, 10 * kFieldWidth, kFieldHeight);
    roomy.setText(field.text());
    const auto shown = InkColumns(field);
    const auto whole = InkColumns(roomy);
    ASSERT_TRUE(shown && whole);
    EXPECT_EQ(shown->second - shown->first, whole->second - whole->first);

    field.Show(7);  // a small number again: the window's font again
    field.Flush();
    EXPECT_EQ(field.font(), window.font());
}

INSTANTIATE_TEST_SUITE_P(CounterField, CounterFieldTest,
                         testing::Values(NumberCase{2500, true}, NumberCase{99999, true},
                                         NumberCase{999999, false}, NumberCase{1000000, false},
                                         NumberCase{4000000, false}, NumberCase{250000000, false}),
                         [](const testing::TestParamInfo<NumberCase>& tested) {
                             return std::to_string(tested.param.number);
                         });

}  // namespace
}  // namespace common::ui
