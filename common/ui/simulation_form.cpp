#include "ui/simulation_form.h"

#include <QDialog>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "cli/invocation.h"
#include "io/version.h"

namespace common::ui {

namespace {

constexpr const char* kConfirmBoxCaption = "Confirm";
constexpr const char* kSpeedSliderName = "SpeedSlider";

// Set while Confirm waits. It is shared by all forms in the process, so it can name one box at a
// time.
QMessageBox* openConfirmBox = nullptr;

// Auto-fill is needed because a child widget does not otherwise paint its Window colour.
void SetGround(QWidget* widget, const QColor& ground) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, ground);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}

}  // namespace

QMessageBox* OpenConfirmBox() {
    return openConfirmBox;
}

/// Locks the form's run inputs and starts the pump for one run; undoes both when the run
/// ends, however it ends.
class SimulationForm::RunLock {
  public:
    // The focus is read before anything is disabled, since disabling moves it. Begin comes last,
    // so Running() turns true and pacing starts only when the inputs are locked and the old curves
    // are gone.
    explicit RunLock(SimulationForm& form) : form_(form) {
        focusBefore_ = form_.focusWidget();
        for (QWidget* widget : form_.runLocked_) widget->setEnabled(false);
        if (form_.plot_ != nullptr) {
            form_.plot_->Clear();
            form_.plot_->SetRunning(true);
        }
        // Disabling the focused control (Start, most often) moves the focus on, to End: note
        // where, so that the focus can go back when the run is over.
        focusDuring_ = form_.focusWidget();
        form_.pump_.Begin();
    }
    // End comes first, so Running() is already false while the controls come back. The closing
    // refresh shows what was drawn or counted since the last frame.
    ~RunLock() {
        form_.pump_.End();
        for (QWidget* widget : form_.runLocked_) widget->setEnabled(true);
        if (form_.plot_ != nullptr) form_.plot_->SetRunning(false);
        // Back to the control that had the focus before the run, unless the user has put it
        // elsewhere meanwhile; left on End, the next Enter would close the program.
        if (focusBefore_ && focusBefore_ != focusDuring_ && form_.focusWidget() == focusDuring_ &&
            focusBefore_->isEnabled()) {
            focusBefore_->setFocus(Qt::OtherFocusReason);
        }
        form_.RefreshScreen();
    }
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

  private:
    SimulationForm& form_;
    // QPointer turns null if the control is destroyed during the run, which the destructor tests
    // before giving the focus back.
    QPointer<QWidget> focusBefore_;
    QPointer<QWidget> focusDuring_;
};

SimulationForm::SimulationForm(const FormPlace& place)
    : QWidget(nullptr), pump_([this] { RefreshScreen(); }) {
    setObjectName(QString::fromUtf8(place.name));
    setWindowTitle(QString::fromUtf8(place.caption));
    setFont(WindowFont());
    SetGround(this, ThemeColour(SystemColour::kButtonFace));
    // The theme's greyed texts nearly vanish on the panels' ground; the controls inherit these.
    setPalette(WithReadableGreyedTexts(palette()));
    // An outer size smaller than the frame gives 0 instead of a negative size.
    resize(std::max(place.outer.width - kFrameWidth, 0),
           std::max(place.outer.height - kFrameHeight, 0));
    move(place.outer.left, place.outer.top);
}

SimulationForm::~SimulationForm() = default;

void SimulationForm::EndClick() {
    if (Running()) {
        RequestEnd();
        return;
    }
    close();
}

void SimulationForm::RefreshScreen() {
    for (CounterField* counter : counters_) counter->Flush();
    for (RunLog* log : logs_) log->Flush();
    for (CanvasView* view : views_) view->Flush();
    if (plot_ != nullptr) plot_->Flush();
    if (viewer_ != nullptr) viewer_->Refresh();
}

void SimulationForm::SetViewer(MapViewer* viewer) {
    viewer_ = viewer;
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

// Only the form's own children can grow it, because a panel's children have coordinates relative
// to the panel. Growth is one-way: with a form 617 wide, a right edge at 424 changes nothing and
// one at 700 widens it to 700.
void SimulationForm::Place(QWidget* widget, const char* name, ControlPlace place) {
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(place.left, place.top, place.width, place.height);
    if (widget->parentWidget() == this) {
        resize(std::max(width(), place.Right()), std::max(height(), place.Bottom()));
    }
}

QLabel* SimulationForm::AddText(const char* name, ControlPlace place, const QString& text,
                                const TextLook& look, QWidget* parent) {
    auto* label = new QLabel(text, ParentOr(parent));
    label->setFont(look.font);
    label->setAlignment(look.alignment);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, look.ink);
    label->setPalette(colours);
    // Without a ground the label stays transparent and shows whatever lies beneath it.
    if (look.ground) SetGround(label, *look.ground);
    Place(label, name, place);
    return label;
}

QFrame* SimulationForm::AddPanel(const char* name, ControlPlace place, QWidget* parent) {
    auto* panel = new QFrame(ParentOr(parent));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    SetGround(panel, ThemeColour(SystemColour::kScrollBar));
    Place(panel, name, place);
    return panel;
}

ChoiceGroup* SimulationForm::AddChoiceGroup(const char* name, ControlPlace place,
                                            const QString& caption, const QStringList& items,
                                            int columns, int itemIndex, QWidget* parent) {
    auto* group = new ChoiceGroup(caption, items, columns, ParentOr(parent));
    group->SetItemIndex(itemIndex);
    for (int item = 0; item < group->Count(); ++item) {
        connect(group->Item(item), &QAbstractButton::toggled, this, [this](bool on) {
            if (on) emit ChoicesChanged();
        });
    }
    Place(group, name, place);
    LockDuringRun(group);
    return group;
}

QCheckBox* SimulationForm::AddCheckBox(const char* name, ControlPlace place, const QString& caption,
                                       bool checked, const TextLook& look, QWidget* parent) {
    auto* box = new QCheckBox(caption, ParentOr(parent));
    box->setChecked(checked);
    box->setFont(look.font);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Active, QPalette::WindowText, look.ink);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, look.ink);
    box->setPalette(colours);
    // Opaque like the choice groups: over a panel it shows its parent's ground, not the panel's.
    box->setAutoFillBackground(true);
    if (look.ground) SetGround(box, *look.ground);
    connect(box, &QCheckBox::toggled, this, &SimulationForm::ChoicesChanged);
    Place(box, name, place);
    LockDuringRun(box);
    return box;
}

CounterField* SimulationForm::AddCounterField(const char* name, ControlPlace place,
                                              QWidget* parent) {
    auto* field = new CounterField(ParentOr(parent));
    Place(field, name, place);
    // The list holds a plain pointer while the Qt parent owns the field, so a field must not be
    // deleted while the form can still refresh. The same goes for the logs and views.
    counters_.push_back(field);
    return field;
}

RunLog* SimulationForm::AddRunLog(const char* name, ControlPlace place, RunLog::ScrollBars bars,
                                  QWidget* parent) {
    auto* log = new RunLog(bars, ParentOr(parent));
    Place(log, name, place);
    logs_.push_back(log);
    return log;
}

QLabel* SimulationForm::AddPicture(const char* name, ControlPlace place, const QPixmap& picture,
                                   QWidget* parent) {
    auto* label = new QLabel(ParentOr(parent));
    label->setPixmap(picture);
    label->setAlignment(Qt::AlignCenter);
    label->setScaledContents(false);
    Place(label, name, place);
    return label;
}

CanvasView* SimulationForm::AddCanvasView(const char* name, ControlPlace place, QWidget* parent) {
    auto* view = new CanvasView(place.width, place.height, ParentOr(parent));
    Place(view, name, place);
    views_.push_back(view);
    return view;
}

PictureButton* SimulationForm::AddStartButton(const char* name, ControlPlace place,
                                              std::function<void()> start, QWidget* parent) {
    auto* button = new PictureButton(QStringLiteral("Start"), CheckMarkPicture(), ParentOr(parent));
    Place(button, name, place);
    LockDuringRun(button);
    // The handler runs directly within the click, so click() returns after the whole simulation.
    // Locking the button keeps a second click from entering it meanwhile.
    connect(button, &QPushButton::clicked, this, std::move(start));
    startButton_ = button;
    return button;
}

// Unlike Start, this button is not locked during a run, since it is a way to end one.
PictureButton* SimulationForm::AddEndButton(const char* name, ControlPlace place, QWidget* parent) {
    auto* button = new PictureButton(QStringLiteral("End"), ExitDoorPicture(), ParentOr(parent));
    Place(button, name, place);
    SetDefaultButton(button);
    connect(button, &QPushButton::clicked, this, [this] { EndClick(); });
    endButton_ = button;
    return button;
}

SpeedSlider* SimulationForm::AddSpeedSlider(ControlPlace place, double defaultRate,
                                            QWidget* parent) {
    auto* slider = new SpeedSlider(defaultRate, ParentOr(parent));
    Place(slider, kSpeedSliderName, place);
    speed_ = slider;
    ApplyPace();
    connect(slider, &SpeedSlider::RateChanged, this, [this] { ApplyPace(); });
    return slider;
}

void SimulationForm::SetSpeedScale(double unitsPerRound, const QString& unit) {
    scaleUnits_ = unitsPerRound;
    currentUnits_ = unitsPerRound;
    if (speed_ != nullptr) speed_->SetScale(unitsPerRound, unit);
    ApplyPace();
}

void SimulationForm::SetUnitsPerRound(double units) {
    currentUnits_ = units;
    ApplyPace();
}

void SimulationForm::ApplyPace() {
    if (speed_ == nullptr) return;
    const double rate = speed_->Rate();
    if (scaleUnits_ > 0.0 && currentUnits_ > 0.0 && std::isfinite(rate)) {
        pump_.SetRate(rate / scaleUnits_ * currentUnits_);
        return;
    }
    pump_.SetRate(rate);
}

PlotPane* SimulationForm::AddPlotPane(const char* name, ControlPlace place, PlotSetup setup,
                                      RunLog& log, CounterField& position) {
    auto* pane = new PlotPane(std::move(setup), this);
    Place(pane, name, place);
    resize(std::max(width(), place.Right() + kPlotPaneMargin), height());
    plot_ = pane;
    stopLog_ = &log;
    stopPosition_ = &position;
    pane->SetRecordSource([this] { return SaveRecord(); });
    connect(pane, &PlotPane::PauseToggled, this, [this](bool paused) { SetHeld(paused); });
    connect(pane, &PlotPane::StopClicked, this, [this] {
        if (Running()) RequestStop();
    });
    connect(pane, &PlotPane::StepClicked, this, [this] { StepClick(); });
    connect(pane, &PlotPane::SettingsClicked, this, [this] { ShowSettings(true); });
    connect(pane, &PlotPane::ViewClicked, this, [this] { ShowViewer(); });
    connect(pane, &PlotPane::SweepClicked, this, [this] { OpenSweepDialog(); });
    return pane;
}

SettingsPanel* SimulationForm::MakeSettingsPanel() {
    auto* panel = new SettingsPanel(this);
    panel->setObjectName(QStringLiteral("SettingsPanel"));
    if (plot_ != nullptr) panel->setGeometry(plot_->geometry());
    SetGround(panel, ThemeColour(SystemColour::kButtonFace));
    panel->hide();
    connect(panel, &SettingsPanel::Changed, this, &SimulationForm::ChoicesChanged);
    connect(panel->PlotButton(), &QPushButton::clicked, this, [this] { ShowSettings(false); });
    settings_ = panel;
    return panel;
}

void SimulationForm::ShowSettings(bool shown) {
    if (settings_ == nullptr) return;
    settings_->setVisible(shown);
    settings_->raise();
    if (plot_ != nullptr) plot_->setVisible(!shown);
}

void SimulationForm::StepClick() {
    if (!Running()) {
        if (startButton_ == nullptr || !startButton_->isEnabled()) return;
        holdAtRoundEnd_ = true;
        startButton_->click();
        return;
    }
    if (!pump_.Paused()) return;
    holdAtRoundEnd_ = true;
    SetHeld(false);
}

void SimulationForm::SetHeld(bool held) {
    if (held) pausedMark_ = true;
    pump_.SetPaused(held);
    if (plot_ != nullptr) plot_->ShowPaused(held);
    for (QWidget* widget : liveWhilePaused_) widget->setEnabled(held || !Running());
}

void SimulationForm::KeepLiveWhilePaused(QWidget* widget) {
    liveWhilePaused_.push_back(widget);
}

void SimulationForm::NoteChange(const std::string& line) {
    runChanges_.push_back(line);
    if (stopLog_ != nullptr) AppendLog(*stopLog_, line);
}

void SimulationForm::RoundBoundary(std::int64_t position) {
    if (!holdAtRoundEnd_ || !Running() || position < 1) return;
    holdAtRoundEnd_ = false;
    SetHeld(true);
    pump_.Frame();  // held here until Continue, Step, Stop run or End
}

void SimulationForm::LockDuringRun(QWidget* widget) {
    runLocked_.push_back(widget);
}

// The old button loses its mark first, so at most one button set here is the default. Passing
// nullptr leaves Enter without a button.
void SimulationForm::SetDefaultButton(QPushButton* button) {
    if (defaultButton_ != nullptr) defaultButton_->setDefault(false);
    defaultButton_ = button;
    if (button != nullptr) button->setDefault(true);
}

bool SimulationForm::RunGuarded(const std::function<void()>& run) {
    if (Running()) return false;
    bool aborted = false;
    bool stopped = false;
    if (recordParameters_) runParameters_ = recordParameters_();
    if (seededRandom_ != nullptr) seededRandom_->Pin(*(runSeed_ = runSeeds_->Next()));
    runStarted_ = UtcTimestamp(std::chrono::system_clock::now());
    runFinished_.clear();
    runHalt_.reset();
    runChanges_.clear();
    pausedMark_ = false;
    struct ForgetStep {
        bool& hold;
        ~ForgetStep() { hold = false; }
    } forgetStep{holdAtRoundEnd_};
    {
        const RunLock lock(*this);
        try {
            run();
        } catch (const RunAborted&) {
            aborted = true;
        } catch (const RunStopped&) {
            stopped = true;
        }
        // Before the lock goes: the plot pane keeps the record of a recording as the run ends.
        runFinished_ = UtcTimestamp(std::chrono::system_clock::now());
        if (aborted || stopped) runHalt_ = Record::Halt{"stopped", ReachedPosition()};
    }
    // Ended with End or the close box: the window stays when the user keeps it (an unsaved
    // recording), and then the run counts as stopped.
    if (aborted && !close()) stopped = true;
    if (stopped && stopLog_ != nullptr) {
        const QString line = QStringLiteral("Stopped at %1 %2")
                                 .arg(plot_->Setup().unit)
                                 .arg(stopPosition_->Number());
        AppendLog(*stopLog_, line.toStdString());
    }
    return !aborted && !stopped;
}

void SimulationForm::KeepRecordOf(
    std::string program,
    std::function<std::vector<std::pair<std::string, std::string>>()> parameters) {
    recordProgram_ = std::move(program);
    recordParameters_ = std::move(parameters);
    if (plot_ != nullptr) {
        // A movie's caption names the program and the recorded run's parameters.
        plot_->SetMovieCaption(recordProgram_, [this] {
            std::string text;
            for (const auto& [column, value] : recordParameters_())
                text += (text.empty() ? "" : "  ") + column + " " + value;
            return text;
        });
    }
}

std::optional<Record> SimulationForm::SaveRecord() const {
    if (recordProgram_.empty()) return std::nullopt;
    Record record;
    record.program = recordProgram_;
    record.version = std::string(Version());
    record.command = cli::RecordCommand();
    record.parameters =
        runStarted_.empty() && recordParameters_ ? recordParameters_() : runParameters_;
    const std::string now = UtcTimestamp(std::chrono::system_clock::now());
    record.started = runStarted_.empty() ? now : runStarted_;
    record.finished = runFinished_.empty() ? now : runFinished_;
    record.host = HostName();
    record.seed = runSeed_;
    // Saved while paused: what is shown so far, of a run not yet over.
    record.halt = Running() ? Record::Halt{"paused", ReachedPosition()} : runHalt_;
    record.complete = !record.halt;
    record.changes = runChanges_;
    return record;
}

std::int64_t SimulationForm::ReachedPosition() const {
    return stopPosition_ != nullptr ? stopPosition_->Number() : 0;
}

void SimulationForm::SeedEachRun(RandomSource& random, RunSeeds seeds) {
    seededRandom_ = &random;
    runSeeds_ = seeds;
}

// Within a run the next frame does the flush, which keeps frequent updates cheap. Outside a run no
// frame is coming, so it happens here.
void SimulationForm::ShowCounter(CounterField& field, int number) {
    field.Show(number);
    if (!Running()) field.Flush();
}

void SimulationForm::AppendLog(RunLog& log, std::string_view line) {
    log.Note(line);
    if (!Running()) log.Flush();
}

void SimulationForm::Confirm(std::string_view text) {
    RefreshScreen();
    // The question is about what the screen shows: the plot's numbers too, however lately the
    // plot was redrawn.
    if (plot_ != nullptr) plot_->FlushNow();
    // The box is modal to the run: the run waits for it and the form's run inputs stay
    // locked, but it does not block the form, so that End and the close box can still end
    // the program while it is open.
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kConfirmBoxCaption),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setObjectName(QString::fromUtf8(kConfirmBoxName));
    box.setWindowModality(Qt::NonModal);
    box.move(kConfirmBoxLeft, kConfirmBoxTop);
    QEventLoop wait;
    connect(&box, &QDialog::finished, &wait, &QEventLoop::quit);
    confirmBox_ = &box;
    openConfirmBox = &box;
    box.show();
    box.activateWindow();
    if (!(Running() && (pump_.AbortRequested() || pump_.StopRequested()))) wait.exec();
    confirmBox_ = nullptr;
    openConfirmBox = nullptr;
    pump_.Resync();
    pump_.ThrowIfAborted();
}

// The flag is set before the box is rejected, so Confirm finds it on waking and throws. Nothing is
// thrown here, as this runs inside an event handler; without a box, the pump throws at its next
// frame.
void SimulationForm::RequestEnd() {
    pump_.RequestAbort();
    if (confirmBox_ != nullptr) confirmBox_->reject();
}

// Takes the same path as RequestEnd, but ends in RunStopped, which leaves the window open.
void SimulationForm::RequestStop() {
    pump_.RequestStop();
    if (confirmBox_ != nullptr) confirmBox_->reject();
}

void SimulationForm::closeEvent(QCloseEvent* event) {
    if (Running()) {
        // Closing now would pull the window from under the running Start handler: end the
        // run first; RunGuarded closes the window once it has unwound.
        event->ignore();
        RequestEnd();
        return;
    }
    if (plot_ != nullptr && plot_->HasUnsavedMovie() && !QuitWithoutRecording()) {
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
    // Qt reports the main key as Return and the keypad's as Enter with KeypadModifier set. Masking
    // that modifier lets both count as plain, while Shift+Enter goes on to the base class.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // A default button that is locked during a run is passed over.
    if (enter && plain && defaultButton_ != nullptr && defaultButton_->isEnabled()) {
        event->accept();
        defaultButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace common::ui
