// The picture of a run without a window (--picture) against the window's map after the same
// seeded run: pixel for pixel, also where background mutation changed strategies after the
// cells were last drawn.
#include <gtest/gtest.h>

#include <utility>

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
                      Choices{.pmutation = 0.5, .dimSize = 10, .mutation = true},
                      Choices{.rounds = 1, .size = 100, .neighbourhood = Neighbourhood::Eight}));

// The picture has at least one pixel a cell: the window's map of 400 pixels up to a side of 400
// cells, one pixel a cell beyond.
class PictureSize : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PictureSize, HoldsAPixelACellAtLeast) {
    const auto [side, pixels] = GetParam();
    EXPECT_EQ(
        common::ui::checks::PictureSizeOfRun<HeadlessOptions>(Choices{.rounds = 1, .size = side}),
        QSize(pixels, pixels));
}

INSTANTIATE_TEST_SUITE_P(Sides, PictureSize,
                         ::testing::Values(std::pair{100, 400}, std::pair{450, 450}));

}  // namespace
}  // namespace normgrid
