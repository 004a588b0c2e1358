// The picture of a run without a window (--picture) against the window's map after the same
// seeded run, pixel for pixel.
#include <gtest/gtest.h>

#include "form1.h"
#include "headless_run.h"
#include "ui/testing/picture_check.h"

namespace sortgrid {
namespace {

class RunPicture : public ::testing::TestWithParam<Choices> {};

TEST_P(RunPicture, IsTheWindowsMapAfterTheSameSeededRun) {
    common::ui::checks::ExpectPictureShowsTheWindowsView<TForm1, HeadlessOptions>(
        GetParam(), 23,
        [](TForm1& form) -> const common::Canvas& { return form.MapBox->Canvas(); });
}

INSTANTIATE_TEST_SUITE_P(
    Choices, RunPicture,
    ::testing::Values(Choices{}, Choices{.rounds = 100, .minimum = 0.5, .lifeTime = true}));

}  // namespace
}  // namespace sortgrid
