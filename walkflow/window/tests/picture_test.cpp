// The picture of a run without a window (--picture) against the window's corridor view after
// the same seeded run, pixel for pixel: discs that overlap and were erased one over another.
#include <gtest/gtest.h>

#include "form1.h"
#include "headless_run.h"
#include "ui/testing/picture_check.h"

namespace walkflow {
namespace {

class RunPicture : public ::testing::TestWithParam<Choices> {};

TEST_P(RunPicture, IsTheWindowsCorridorAfterTheSameSeededRun) {
    common::ui::checks::ExpectPictureShowsTheWindowsView<TForm1, HeadlessOptions>(
        GetParam(), 29,
        [](TForm1& form) -> const common::Canvas& { return form.PaintBox1->Canvas(); });
}

INSTANTIATE_TEST_SUITE_P(
    Choices, RunPicture,
    ::testing::Values(
        Choices{.steps = 50, .crowdSize = 200, .crowdForm = CrowdForm::OneShot, .pause = false},
        Choices{.steps = 100, .crowdSize = 100, .crowdForm = CrowdForm::Cycle, .pause = false}));

}  // namespace
}  // namespace walkflow
