// The picture of a run without a window (--picture) against the window's map after the same
// seeded run: pixel for pixel, also where background mutation changed strategies after the
// cells were last drawn.
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "canvas/testing/png_checks.h"
#include "form1.h"
#include "headless_run.h"
#include "ui/speed_slider.h"

namespace normgrid {
namespace {

class RunPicture : public ::testing::TestWithParam<Choices> {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("normgrid_picture_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_P(RunPicture, IsTheWindowsMapAfterTheSameSeededRun) {
    HeadlessOptions options;
    options.choices = GetParam();
    constexpr std::uint64_t kSeed = 17;
    common::RandomSource random;
    random.Pin(kSeed);
    TForm1 form(random, options.choices);
    random.Pin(kSeed);
    form.Speed->Slider()->setValue(common::ui::SpeedSlider::kUnlimitedPosition);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.BitBtn1Click();

    const auto path = folder_ / "run.png";
    options.outputs.picture = path.string();
    common::RandomSource headless;
    headless.Pin(kSeed);
    std::ostringstream log;
    std::ostringstream err;
    ASSERT_EQ(RunHeadless(options, headless, log, err), 0) << err.str();
    EXPECT_TRUE(common::testing::PngShowsCanvas(path, form.MapBox->Canvas()));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, RunPicture,
    ::testing::Values(Choices{}, Choices{.dimSize = 4, .mutation = true, .punishment = true},
                      Choices{.pmutation = 0.5, .dimSize = 10, .mutation = true}));

}  // namespace
}  // namespace normgrid
