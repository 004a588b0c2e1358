// Makes the README's picture of the window: opens TForm1 on Qt's offscreen platform with a fixed
// seed and the window's initial choices, runs one run at the fastest speed and saves the window
// as PNG.
//
//   normgrid_screenshot <file.png>

#include <QApplication>
#include <QPixmap>
#include <QSlider>

#include <cstdint>
#include <iostream>

#include "form1.h"

namespace {

constexpr std::uint64_t kSeed = 1;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: normgrid_screenshot <file.png>\n";
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    common::RandomSource random(kSeed);
    normgrid::TForm1 form(random);
    random.Pin(kSeed);  // the run repeats `normgrid --headless --seed 1`
    form.Speed->Slider()->setValue(common::ui::SpeedSlider::kUnlimitedPosition);
    form.show();
    form.BitBtn1->click();
    QApplication::processEvents();
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::cerr << "normgrid_screenshot: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
