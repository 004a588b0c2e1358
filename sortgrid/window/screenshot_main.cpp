// Makes the README's picture of the window: opens TForm1 on Qt's offscreen platform with a fixed
// seed, runs one run at the fastest speed with Minimum "0.5" (whose clusters show more than the
// initial 0.25's) and saves the window as PNG.
//
//   sortgrid_screenshot <file.png>

#include <QApplication>
#include <QPixmap>
#include <QSlider>

#include <iostream>

#include "form1.h"

namespace {

constexpr std::uint64_t kSeed = 1;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sortgrid_screenshot <file.png>\n";
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    common::RandomSource random(kSeed);
    sortgrid::TForm1 form(random, {.minimum = 0.5});
    random.Pin(kSeed);  // the run repeats `sortgrid --headless --seed 1 --minimum 0.5`
    form.Speed->Slider()->setValue(common::ui::SpeedSlider::kUnlimitedPosition);
    form.show();
    form.BitBtn1->click();
    QApplication::processEvents();
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::cerr << "sortgrid_screenshot: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
