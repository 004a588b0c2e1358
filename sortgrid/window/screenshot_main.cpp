// sortgrid_screenshot FILE.png: the README's picture of the window after one run with seed 1
// and Minimum "0.5", whose clusters show more than the initial 0.25's (the run of
// `sortgrid --headless --seed 1 --minimum 0.5`).

#include <cstdint>
#include <memory>

#include "core/random_source.h"
#include "form1.h"
#include "ui/screenshot.h"

int main(int argc, char** argv) {
    constexpr std::uint64_t kSeed = 1;
    common::RandomSource random(kSeed);
    return common::ui::ScreenshotMain(argc, argv, "sortgrid", [&random] {
        auto form = std::make_unique<sortgrid::TForm1>(random, sortgrid::Choices{.minimum = 0.5});
        random.Pin(kSeed);  // after the first population, as the window with --seed does
        return form;
    });
}
