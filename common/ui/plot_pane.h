#pragma once

#include <QWidget>

#include <memory>
#include <span>

#include "ui/layout.h"
#include "ui/movie_recording.h"
#include "ui/plot_chart.h"
#include "ui/run_buttons.h"
#include "ui/save_controls.h"
#include "ui/saved_files.h"

namespace common::ui {

/// The plot pane's width, and its margin to the fixed layout and to the window's edges.
inline constexpr int kPlotPaneWidth = 380;
inline constexpr int kPlotPaneMargin = 8;

/// The screen a window must fit whole, frame included: a classroom projector's.
inline constexpr int kSmallScreenWidth = 1024;
inline constexpr int kSmallScreenHeight = 768;

/// Where a window's plot pane lies: right of the client area of the window's layout table and
/// as tall as it, so that the window grows by the pane and nothing of the layout moves; as wide
/// as kPlotPaneWidth, or narrower where the window would not fit a small screen otherwise.
constexpr ControlPlace PlotPanePlace(const FormPlace& form) {
    const int clientWidth = form.outer.width - kFrameWidth;
    const int clientHeight = form.outer.height - kFrameHeight;
    const int room = kSmallScreenWidth - form.outer.width - 2 * kPlotPaneMargin;
    return ControlPlace{clientWidth + kPlotPaneMargin, kPlotPaneMargin,
                        room < kPlotPaneWidth ? room : kPlotPaneWidth,
                        clientHeight - 2 * kPlotPaneMargin};
}

/// The live plot of a run beside a window's fixed layout, with the buttons under it. The pane
/// lays out its parts and tells each of them where the run is:
///   - Chart(): the measures as curves and numbers (PlotChart);
///   - Controls(): Pause / Continue, Stop run, Step, Settings, Enlarge map..., Sweep...
///     (RunButtons);
///   - Saves(): Save picture..., Save data..., Save grid... (SaveControls);
///   - Movie(): Record, Save movie... and the Movie row (MovieRecording);
///   - Files(): how a file is saved with its provenance, and the line that confirms the last
///     save (SavedFiles).
///
/// The pane does not run anything itself: the form that adds it (FormLayout::AddPlotPane) wires
/// its buttons to its RunController, and the window gives its parts the picture and the data to
/// save.
class PlotPane : public QWidget {
    Q_OBJECT

  public:
    explicit PlotPane(PlotSetup setup, QWidget* parent = nullptr);
    ~PlotPane() override;

    const PlotSetup& Setup() const { return chart_->Setup(); }

    PlotChart& Chart() const { return *chart_; }
    RunButtons& Controls() const { return *controls_; }
    SaveControls& Saves() const { return *saves_; }
    MovieRecording& Movie() const { return *movie_; }
    SavedFiles& Files() const { return *files_; }

    /// The measures at round or step `x` (PlotChart::Append), and the movie recording's frame
    /// when the run is recorded.
    void Append(double x, std::span<const double> values);
    /// Whether a run goes on, for every part: the buttons take clicks as the run allows, the
    /// chart redraws at its pace, the recording starts and finishes with the run. A run starts
    /// unpaused.
    void SetRunning(bool running);
    /// Shows the running run as paused or going on, as the form has held or released it
    /// (Step); emits nothing.
    void ShowPaused(bool paused);

  private:
    /// Lays out the buttons, the Movie row and the status line under the numbers.
    void LayOutButtons(QWidget* box);
    /// A pause shows every point, and lets what the screen shows be saved.
    void FollowPause(bool paused);

    // Declared before the parts that save through it.
    std::unique_ptr<SavedFiles> files_;
    std::unique_ptr<PlotChart> chart_;
    std::unique_ptr<RunButtons> controls_;
    std::unique_ptr<SaveControls> saves_;
    std::unique_ptr<MovieRecording> movie_;
};

}  // namespace common::ui
