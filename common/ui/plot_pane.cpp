#include "ui/plot_pane.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <iterator>
#include <utility>

namespace common::ui {

PlotPane::PlotPane(PlotSetup setup, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const QString unit = setup.unit;
    chart_ = std::make_unique<PlotChart>(std::move(setup), *this);
    column->addWidget(chart_->View(), 1);
    column->addWidget(chart_->Numbers());
    auto* buttons = new QWidget(this);
    controls_ = std::make_unique<RunButtons>(buttons);
    files_ = std::make_unique<SavedFiles>(*this, buttons);
    saves_ = std::make_unique<SaveControls>(*files_, *this, buttons);
    movie_ = std::make_unique<MovieRecording>(unit, *files_, *this, buttons);
    LayOutButtons(buttons);
    column->addWidget(buttons);
    // Before the form's own handler of a pause: the screen shows the paused run whole.
    connect(controls_.get(), &RunButtons::PauseToggled, this, &PlotPane::FollowPause);
    SetRunning(false);
}

// Defined here, where MovieWriter and QTemporaryDir are complete types, as deleting them requires.
PlotPane::~PlotPane() = default;

void PlotPane::LayOutButtons(QWidget* box) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    const RunButtons& run = *controls_;
    // The buttons two a row: the run's, the saves, the movie's, Step and the views.
    // clang-format off
    QWidget* const cells[] = {run.PauseButton(),         run.StopButton(),
                              saves_->SavePictureButton(), saves_->SaveDataButton(),
                              movie_->RecordButton(),      movie_->SaveButton(),
                              run.StepButton(),            run.SettingsButton(),
                              run.ViewButton(),            saves_->SaveGridButton(),
                              run.SweepButton()};
    // clang-format on
    for (int cell = 0; cell < static_cast<int>(std::size(cells)); ++cell)
        grid->addWidget(cells[cell], cell / 2, cell % 2);
    grid->addWidget(movie_->Row(), 6, 0, 1, 2);
    grid->addWidget(files_->StatusLine(), 7, 0, 1, 2);
    // Tab goes as it always has, whichever part made a control: the rows of buttons, the Movie
    // row's choices, then Sweep... and Enlarge map....
    // clang-format off
    QWidget* const tabs[] = {run.PauseButton(),         run.StopButton(),
                             saves_->SavePictureButton(), saves_->SaveDataButton(),
                             movie_->RecordButton(),      movie_->SaveButton(),
                             run.StepButton(),            run.SettingsButton(),
                             saves_->SaveGridButton(),    movie_->FpsBox(),
                             movie_->SizeBox(),           movie_->CaptionBox(),
                             run.SweepButton(),           run.ViewButton()};
    // clang-format on
    for (std::size_t i = 1; i < std::size(tabs); ++i) setTabOrder(tabs[i - 1], tabs[i]);
}

void PlotPane::Append(double x, std::span<const double> values) {
    chart_->Append(x, values);
    movie_->AddFrame(x);
}

void PlotPane::SetRunning(bool running) {
    // The recording first: a finished recording takes the provenance of the run as it ended.
    movie_->FollowRun(running);
    chart_->SetRunning(running);
    controls_->SetRunning(running);
    saves_->FollowRun(running, false);
}

void PlotPane::ShowPaused(bool paused) {
    if (controls_->ShowPaused(paused)) FollowPause(paused);
}

void PlotPane::FollowPause(bool paused) {
    // What a save during the pause writes is what the screen shows, numbers included.
    if (paused) chart_->FlushNow();
    saves_->FollowRun(controls_->Running(), paused);
}

}  // namespace common::ui
