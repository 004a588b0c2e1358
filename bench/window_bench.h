#pragma once
// The timed loop the window benchmarks share: whole runs in a program's window on Qt's
// offscreen platform, at the fastest speed.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSlider>

#include <cstdint>
#include <ctime>

#include "bench_support.h"
#include "core/random_source.h"
#include "ui/speed_slider.h"

namespace common::bench {

/// Shows `form` with the Speed slider at its far end: a run goes as fast as the model and the
/// drawing go.
template <typename Form>
void ShowAtFullSpeed(Form& form) {
    form.Speed->Slider()->setValue(common::ui::SpeedSlider::kUnlimitedPosition);
    form.show();
    QApplication::processEvents();
}

/// Clears the run logs of `form` after a run and serves the events that left, so that the next
/// run starts as this one did.
template <typename Form>
void ClearRunLogs(Form& form) {
    for (common::ui::RunLog* log : form.RunLogs()) log->clear();
    QApplication::processEvents();
}

/// CPU time of the whole process (the window's threads too), in seconds.
inline double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

/// Times whole runs of `form` (the program's window drawing from `random`), shown with the Speed
/// slider at its far end, each started as a click on Start does with `random` pinned to `seed`;
/// the log is cleared between runs, untimed, so that each run is the same. Adds the peak memory
/// of the process (peak_MB).
template <typename Form>
void TimeWindowRuns(benchmark::State& state, Form& form, common::RandomSource& random,
                    std::uint64_t seed) {
    ShowAtFullSpeed(form);
    for (auto _ : state) {
        random.Pin(seed);
        form.StartButton()->click();
        state.PauseTiming();
        ClearRunLogs(form);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = PeakMemoryMegabytes();
}

}  // namespace common::bench
