// The picture of a run without a window (--picture) against the window's corridor view after
// the same seeded run, pixel for pixel: discs that overlap and were erased one over another.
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

namespace walkflow {
namespace {

class RunPicture : public ::testing::TestWithParam<Choices> {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // Cases within one process share the name, so each must remove the folder before the next
        // begins.
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("walkflow_picture_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_P(RunPicture, IsTheWindowsCorridorAfterTheSameSeededRun) {
    HeadlessOptions options;
    options.choices = GetParam();
    constexpr std::uint64_t kSeed = 29;
    common::RandomSource random;
    random.Pin(kSeed);
    TForm1 form(random, options.choices);
    // Pinned a second time because building the form may draw from the source it was given; the
    // run then starts from the same state as the freshly pinned headless source below.
    random.Pin(kSeed);
    form.Speed->Slider()->setValue(common::ui::SpeedSlider::kUnlimitedPosition);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The canvas is compared below without any further wait, so the run has to be finished when
    // this call returns.
    form.BitBtn1Click();

    options.outputs.picture = (folder_ / "run.png").string();
    common::RandomSource headless;
    headless.Pin(kSeed);
    std::ostringstream log;
    std::ostringstream err;
    // A failed run stops the test here and shows its error text, rather than going on to compare a
    // picture that may not exist.
    ASSERT_EQ(RunHeadless(options, headless, log, err), 0) << err.str();
    EXPECT_TRUE(common::testing::PngShowsCanvas(folder_ / "run.png", form.PaintBox1->Canvas()));
}

// One case for each of two crowd forms, both without pause: 200 over 50 steps and 100 over 100
// steps.
INSTANTIATE_TEST_SUITE_P(
    Choices, RunPicture,
    ::testing::Values(
        Choices{.steps = 50, .crowdSize = 200, .crowdForm = CrowdForm::OneShot, .pause = false},
        Choices{.steps = 100, .crowdSize = 100, .crowdForm = CrowdForm::Cycle, .pause = false}));

}  // namespace
}  // namespace walkflow
