/*
 * Checks how slider positions map to rates, and that the widget passes on its moves. The
 * parameterized cases call the static RateAt without building a widget, while the last test moves
 * a real slider and listens to RateChanged.
 */
#include "ui/speed_slider.h"

#include "ui/run_pump.h"

#include <QSlider>

#include <gtest/gtest.h>

#include <cmath>

namespace common::ui {
namespace {

struct PaceCase {
    int position;
    double expected;  // for a default of 25,000 units a second
};

class SpeedSliderPace : public testing::TestWithParam<PaceCase> {};

TEST_P(SpeedSliderPace, RunsFromATwentiethToTwentyTimesTheDefaultThenUnlimited) {
    constexpr double kDefault = 25000.0;
    const double rate = SpeedSlider::RateAt(GetParam().position, kDefault);
    // Infinity minus infinity is NaN, which no tolerance accepts, so the unlimited case is tested
    // apart.
    if (std::isinf(GetParam().expected)) {
        EXPECT_TRUE(std::isinf(rate));
    } else {
        EXPECT_NEAR(rate, GetParam().expected, GetParam().expected * 1e-9);
    }
}

// Position 5 expects about 5590, the geometric mean of 1250 and 25000, so the scale is logarithmic
// there.
INSTANTIATE_TEST_SUITE_P(
    SpeedSlider, SpeedSliderPace,
    testing::Values(PaceCase{0, 1250.0}, PaceCase{5, 25000.0 / std::sqrt(20.0)},
                    PaceCase{SpeedSlider::kDefaultPosition, 25000.0},
                    PaceCase{SpeedSlider::kFastestPacedPosition, 500000.0},
                    PaceCase{SpeedSlider::kUnlimitedPosition, RunPump::kUnlimited}));

TEST(SpeedSlider, StartsAtTheDefaultAndReportsEveryMove) {
    SpeedSlider slider(25.0);
    EXPECT_DOUBLE_EQ(slider.Rate(), 25.0);
    double reported = 0.0;
    QObject::connect(&slider, &SpeedSlider::RateChanged, [&](double rate) { reported = rate; });
    // The lambda runs directly inside setValue, so reported is already up to date on the next
    // line.
    slider.Slider()->setValue(SpeedSlider::kUnlimitedPosition);
    EXPECT_TRUE(std::isinf(reported));
    slider.Slider()->setValue(0);
    EXPECT_DOUBLE_EQ(reported, 25.0 / 20.0);
}

}  // namespace
}  // namespace common::ui
