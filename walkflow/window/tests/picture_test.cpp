// The picture of a run without a window (--picture) against the window's corridor view after
// the same seeded run, pixel for pixel: discs that overlap and were erased one over another.
#include <QCheckBox>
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

class RunPicture : public ::testing::TestWithParam<HeadlessChoices> {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("walkflow_picture_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_P(RunPicture, IsTheWindowsCorridorAfterTheSameSeededRun) {
    const HeadlessChoices& choices = GetParam();
    constexpr std::uint64_t kSeed = 29;
    TForm1 form;
    form.Random().Pin(kSeed);
    form.RadioGroup1->SetItemIndex(choices.stepsItem);
    form.RadioGroup2->SetItemIndex(choices.crowdSizeItem);
    form.RadioGroup3->SetItemIndex(choices.crowdFormItem);
    form.CheckBox1->setChecked(choices.pauseTicked);
    form.Speed->Slider()->setValue(common::ui::SpeedSlider::kUnlimitedPosition);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.BitBtn1Click();

    HeadlessOptions options;
    options.choices = choices;
    options.outputs.picture = (folder_ / "run.png").string();
    std::ostringstream log;
    std::ostringstream err;
    ASSERT_EQ(RunHeadless(options, kSeed, log, err), 0) << err.str();
    EXPECT_TRUE(common::testing::PngShowsCanvas(folder_ / "run.png", form.PaintBox1->Canvas()));
}

INSTANTIATE_TEST_SUITE_P(Choices, RunPicture,
                         ::testing::Values(HeadlessChoices{.stepsItem = 0,
                                                           .crowdSizeItem = 2,
                                                           .crowdFormItem = 0,
                                                           .pauseTicked = false},
                                           HeadlessChoices{.stepsItem = 1,
                                                           .crowdSizeItem = 1,
                                                           .crowdFormItem = 1,
                                                           .pauseTicked = false}));

}  // namespace
}  // namespace walkflow
