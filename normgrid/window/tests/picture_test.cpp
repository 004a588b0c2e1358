// The picture of a run without a window (--picture) against the window's map after the same
// seeded run: pixel for pixel, also where background mutation changed strategies after the
// cells were last drawn.
#include <gtest/gtest.h>

#include "form1.h"
#include "headless_run.h"
#include "ui/testing/picture_check.h"

namespace normgrid {
namespace {

class RunPicture : public ::testing::TestWithParam<Choices> {};

TEST_P(RunPicture, IsTheWindowsMapAfterTheSameSeededRun) {
    common::ui::checks::ExpectPictureShowsTheWindowsView<TForm1, HeadlessOptions>(
        GetParam(), 17,
        [](TForm1& form) -> const common::Canvas& { return form.MapBox->Canvas(); });
}

INSTANTIATE_TEST_SUITE_P(
    Choices, RunPicture,
    ::testing::Values(Choices{}, Choices{.dimSize = 4, .mutation = true, .punishment = true},
                      Choices{.pmutation = 0.5, .dimSize = 10, .mutation = true}));

}  // namespace
}  // namespace normgrid
