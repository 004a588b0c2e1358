// walkflow_screenshot FILE.png: opens the crowd window on Qt's offscreen platform, runs one
// seeded run with the window's initial choices at the fastest speed (answering the question
// after step 75 with Yes), and saves a picture of the whole window to FILE.png.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QSlider>
#include <QTimer>

#include <cstdint>
#include <iostream>

#include "form1.h"

namespace {

constexpr std::uint64_t kScreenshotSeed = 1;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: walkflow_screenshot FILE.png\n";
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    common::RandomSource random(kScreenshotSeed);
    walkflow::TForm1 form(random);
    form.Speed->Slider()->setValue(common::ui::SpeedSlider::kUnlimitedPosition);
    form.show();

    // Answers the confirmation box as soon as it opens.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (QMessageBox* box = common::ui::OpenConfirmBox(); box != nullptr && box->isVisible())
            box->button(QMessageBox::Yes)->click();
    });
    answer.start(0);
    QTimer::singleShot(0, &form, [&form, &path] {
        form.BitBtn1->click();
        QApplication::processEvents();
        if (!form.grab().save(path, "PNG")) {
            std::cerr << "walkflow_screenshot: cannot write '" << path.toStdString() << "'\n";
            QCoreApplication::exit(1);
            return;
        }
        QCoreApplication::exit(0);
    });
    return QApplication::exec();
}
