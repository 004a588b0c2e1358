// normgrid_screenshot FILE.png: the README's picture of the window after one run with the
// window's initial choices and seed 1 (the run of `normgrid --headless --seed 1`).

#include <cstdint>
#include <memory>

#include "core/random_source.h"
#include "form1.h"
#include "ui/screenshot.h"

int main(int argc, char** argv) {
    constexpr std::uint64_t kSeed = 1;
    common::RandomSource random(kSeed);
    return common::ui::ScreenshotMain(argc, argv, "normgrid", [&random] {
        auto form = std::make_unique<normgrid::TForm1>(random);
        random.Pin(kSeed);  // after the first world, as the window with --seed does
        return form;
    });
}
