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
#include "recorded_run.h"
#include "ui/speed_slider.h"

namespace normgrid {
namespace {

class RunPicture : public ::testing::TestWithParam<InitialChoices> {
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
    const InitialChoices& chosen = GetParam();
    constexpr std::uint64_t kSeed = 17;
    common::RandomSource random;
    random.Pin(kSeed);
    TForm1 form(random, chosen);
    random.Pin(kSeed);
    form.Speed->Slider()->setValue(common::ui::SpeedSlider::kUnlimitedPosition);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.BitBtn1Click();

    const Choices choices{.Rounds = chosen.roundsItem,
                          .Pmutation = chosen.pmutationItem,
                          .DimSize = chosen.dimSizeItem,
                          .InitialDist = chosen.initialDistItem,
                          .Mutation = chosen.mutation,
                          .Punishment = chosen.punishment};
    const auto path = folder_ / "run.png";
    std::ostringstream log;
    std::ostringstream err;
    ASSERT_EQ(
        RunHeadlessWithOutputs(choices, kSeed, {.stats = "", .picture = path.string()}, log, err),
        0)
        << err.str();
    EXPECT_TRUE(common::testing::PngShowsCanvas(path, form.MapBox->Canvas()));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, RunPicture,
    ::testing::Values(InitialChoices{},
                      InitialChoices{.dimSizeItem = 1, .mutation = true, .punishment = true},
                      InitialChoices{.pmutationItem = 2, .dimSizeItem = 0, .mutation = true}));

}  // namespace
}  // namespace normgrid
