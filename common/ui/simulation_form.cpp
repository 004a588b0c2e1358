#include "ui/simulation_form.h"

#include <QDialog>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace common::ui {

SimulationForm::SimulationForm(const FormPlace& place)
    : QWidget(nullptr),
      FormLayout(static_cast<QWidget&>(*this)),
      confirm_(*this),
      run_(
          *this, RunInputs(), [this] { RefreshScreen(); }, confirm_, provenance_) {
    setObjectName(QString::fromUtf8(place.name));
    setWindowTitle(QString::fromUtf8(place.caption));
    setFont(WindowFont());
    SetGround(this, ThemeColour(SystemColour::kButtonFace));
    // The theme's greyed texts nearly vanish on the panels' ground; the controls inherit these.
    setPalette(WithReadableGreyedTexts(palette()));
    resize(std::max(place.outer.width - kFrameWidth, 0),
           std::max(place.outer.height - kFrameHeight, 0));
    move(place.outer.left, place.outer.top);
}

SimulationForm::~SimulationForm() = default;

void SimulationForm::RefreshScreen() {
    for (CounterField* counter : Counters()) counter->Flush();
    for (RunLog* log : RunLogs()) log->Flush();
    for (CanvasView* view : Views()) view->Flush();
    if (Pane() != nullptr) Pane()->Chart().Flush();
    if (viewer_ != nullptr) viewer_->Refresh();
}

namespace {

std::function<QDialog*(QWidget*)>& SweepDialogMaker() {
    static std::function<QDialog*(QWidget*)> make;
    return make;
}

}  // namespace

void SetSweepDialogMaker(std::function<QDialog*(QWidget* parent)> make) {
    SweepDialogMaker() = std::move(make);
}

QDialog* SimulationForm::OpenSweepDialog() {
    if (sweepDialog_ == nullptr) {
        if (!SweepDialogMaker()) return nullptr;
        sweepDialog_ = SweepDialogMaker()(this);
    }
    sweepDialog_->show();
    sweepDialog_->raise();
    return sweepDialog_;
}

void SimulationForm::ShowViewer() {
    if (viewer_ == nullptr) return;
    viewer_->show();
    viewer_->raise();
    viewer_->SetZoom(viewer_->FittingZoom());
}

void SimulationForm::PlotPaneMade(PlotPane& pane, RunLog& log, CounterField& position) {
    run_.FollowPlotPane(pane, log, position);
    pane.Files().SetProvenanceSource([this] { return Provenance(); });
    const RunButtons* buttons = &pane.Controls();
    connect(buttons, &RunButtons::PauseToggled, this,
            [this](bool paused) { run_.SetHeld(paused); });
    connect(buttons, &RunButtons::StopClicked, this, [this] {
        if (Running()) run_.RequestStop();
    });
    connect(buttons, &RunButtons::StepClicked, this, [this] { StepClick(); });
    connect(buttons, &RunButtons::SettingsClicked, this, [this] { ShowSettings(true); });
    connect(buttons, &RunButtons::ViewClicked, this, [this] { ShowViewer(); });
    connect(buttons, &RunButtons::SweepClicked, this, [this] { OpenSweepDialog(); });
}

void SimulationForm::NoteChange(const std::string& line) {
    provenance_.NoteChange(line);
    if (run_.StopLog() != nullptr) AppendLog(*run_.StopLog(), line);
}

void SimulationForm::KeepProvenanceOf(std::string program,
                                      std::function<RunProvenance::Parameters()> parameters) {
    provenance_.KeepOf(std::move(program), std::move(parameters));
    // A movie's caption names the program and the recorded run's parameters.
    if (Pane() != nullptr) {
        Pane()->Movie().SetCaption(provenance_.Program(),
                                   [this] { return provenance_.ParametersNow(); });
    }
}

std::optional<Record> SimulationForm::Provenance() const {
    return provenance_.Now(Running() ? std::optional(run_.ReachedPosition()) : std::nullopt);
}

void SimulationForm::ShowCounter(CounterField& field, int number) {
    field.Show(number);
    if (!Running()) field.Flush();
}

void SimulationForm::AppendLog(RunLog& log, std::string_view line) {
    log.Note(line);
    if (!Running()) log.Flush();
}

void SimulationForm::closeEvent(QCloseEvent* event) {
    if (Running()) {
        // Closing now would pull the window from under the running Start handler: end the
        // run first; RunGuarded closes the window once it has unwound.
        event->ignore();
        run_.RequestEnd();
        return;
    }
    if (Pane() != nullptr && Pane()->Movie().HasUnsavedRecording() && !QuitWithoutRecording()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool SimulationForm::QuitWithoutRecording() {
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    QStringLiteral("Quit without saving the recording?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QString::fromUtf8(kQuitBoxName));
    box.setInformativeText(QStringLiteral("No keeps the window: Save movie... saves it."));
    // Enter, which may well have brought the question up through End, keeps the window.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void SimulationForm::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain && DefaultButton() != nullptr && DefaultButton()->isEnabled()) {
        event->accept();
        DefaultButton()->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace common::ui
