#include "app/window_entry.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <exception>
#include <ostream>
#include <stdexcept>

#include "app/program_entry.h"
#include "app/sweep_dialog.h"
#include "sweep/qt_module/qt_drawing.h"
#include "ui/display.h"
#include "ui/run_pump.h"
#include "ui/simulation_form.h"

namespace common::ui {
namespace {

/// A QApplication whose event handlers' failures end the program with one line: an exception
/// that leaves a slot (a world too large for the memory, chosen in the window) closes the
/// windows, which ends a run in hand, and ends the event loop with status 1.
class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int& argc, char** argv, std::string_view program, std::ostream& err)
        : QApplication(argc, argv), program_(program), err_(err) {}

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const RunAborted&) {
            throw;  // the Start handler's, on its way there (RunGuarded)
        } catch (const RunStopped&) {
            throw;
        } catch (const std::exception& failure) {
            ReportFailure(program_, failure, err_, kRunning);
        } catch (...) {
            ReportFailure(program_, std::runtime_error("an unknown failure"), err_);
        }
        if (!failed_) {
            failed_ = true;
            for (QWidget* window : topLevelWidgets()) window->close();
            exit(kRunFailure);
        }
        return false;
    }

  private:
    std::string_view program_;
    std::ostream& err_;
    bool failed_ = false;
};

}  // namespace

int RunWindow(std::string_view program,
              const std::function<std::unique_ptr<QWidget>(RandomSource&)>& makeWindow,
              const std::function<std::unique_ptr<experiment::Adapter>()>& makeAdapter,
              RandomSource& random, std::optional<std::uint64_t> seed, int& argc, char** argv,
              std::ostream& err) {
    if (!HasDisplay()) {
        ReportNoDisplay(program, err);
        return kNoDisplayStatus;
    }
    GuardedApplication app(argc, argv, program, err);
    SetWindowSweepAdapter(makeAdapter);  // the window's "Sweep..."
    const std::unique_ptr<QWidget> window = makeWindow(random);
    // Pinned again once the window has drawn its first world, so that its first run repeats
    // the run of `--headless --seed N` with the same choices line for line.
    if (seed) random.Pin(*seed);
    // Each Start pins the source to a seed of the run's own (the first one to --seed's), which
    // the records of the files saved from the window name.
    if (auto* form = dynamic_cast<SimulationForm*>(window.get()))
        form->SeedEachRun(random, RunSeeds(seed));
    window->show();
    return QApplication::exec();
}

void UseLinkedQtDrawing() {
    UseLinkedQtPictures(QtImageWriterPictures());
    UseLinkedPlotDrawing(QtSweepPlotDrawing());
}

}  // namespace common::ui
