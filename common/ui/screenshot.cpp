#include "ui/screenshot.h"

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QSlider>
#include <QTimer>

#include <iostream>

#include "ui/simulation_form.h"
#include "ui/speed_slider.h"

namespace common::ui {

int ScreenshotMain(int argc, char** argv, const char* program,
                   const std::function<std::unique_ptr<QWidget>()>& makeForm) {
    if (argc != 2) {
        std::cerr << "usage: " << program << "_screenshot FILE.png\n";
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    // Qt picks its platform while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::unique_ptr<QWidget> form = makeForm();
    form->findChild<SpeedSlider*>("SpeedSlider")
        ->Slider()
        ->setValue(SpeedSlider::kUnlimitedPosition);
    form->show();

    // A zero interval fires whenever an event loop is idle, including the nested one in which
    // Confirm waits, so successive boxes all get their answer.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (QMessageBox* box = OpenConfirmBox(); box != nullptr && box->isVisible())
            box->button(QMessageBox::Yes)->click();
    });
    answer.start(0);
    int status = 0;
    QTimer::singleShot(0, form.get(), [&form, &path, &status, program] {
        qobject_cast<SimulationForm*>(form.get())->StartButton()->click();
        QApplication::processEvents();
        if (!form->grab().save(path, "PNG")) {
            std::cerr << program << "_screenshot: cannot write '" << path.toStdString() << "'\n";
            status = 1;
        }
        QCoreApplication::exit(status);
    });
    return QApplication::exec();
}

}  // namespace common::ui
