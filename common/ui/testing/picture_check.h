#pragma once
// The check of a program's --picture: the picture of a run without a window against the
// window's view after the same seeded run, pixel for pixel.

#include <QImage>
#include <QSize>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "canvas/canvas.h"
#include "canvas/testing/png_checks.h"
#include "core/random_source.h"
#include "testing/subprocess.h"
#include "ui/speed_slider.h"

namespace common::ui::checks {

/// Runs `Form` (the program's window, shown and at full speed) with `choices` and then the
/// program's RunHeadless (found by its `Options`) with a picture, both on a random source
/// pinned to `seed`, and checks that the picture shows what `view(form)` (the form's canvas of
/// the world) shows after the run.
template <typename Form, typename Options, typename Choices, typename View>
void ExpectPictureShowsTheWindowsView(const Choices& choices, std::uint64_t seed, View view) {
    Options options;
    options.choices = choices;
    common::RandomSource random;
    random.Pin(seed);
    Form form(random, options.choices);
    random.Pin(seed);
    form.Speed->Slider()->setValue(SpeedSlider::kUnlimitedPosition);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.StartButton()->click();

    const common::testing::TempFolder folder;
    options.outputs.picture = (folder / "run.png").string();
    common::RandomSource headless;
    headless.Pin(seed);
    std::ostringstream log;
    std::ostringstream err;
    ASSERT_EQ(RunHeadless(options, headless, log, err), 0) << err.str();
    const common::Canvas& canvas = view(form);
    EXPECT_TRUE(common::testing::PngShowsCanvas(folder / "run.png", canvas));
}

/// The size of the picture (--picture) of the program's run without a window (its RunHeadless,
/// found by its `Options`) with `choices`; an empty size when the run failed.
template <typename Options, typename Choices>
QSize PictureSizeOfRun(const Choices& choices) {
    Options options;
    options.choices = choices;
    const common::testing::TempFolder folder;
    options.outputs.picture = (folder / "run.png").string();
    common::RandomSource random(3);
    std::ostringstream log;
    std::ostringstream err;
    if (RunHeadless(options, random, log, err) != 0) return {};
    return QImage(QString::fromStdString(options.outputs.picture), "PNG").size();
}

}  // namespace common::ui::checks
