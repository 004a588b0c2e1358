#pragma once
// The timed loop the window benchmarks share: whole runs in a program's window on Qt's
// offscreen platform, at the fastest speed.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSlider>

#include <cstdint>

#include "bench_support.h"
#include "random_source.h"
#include "ui/speed_slider.h"

namespace common::bench {

/// Times whole runs of `form` (the program's window drawing from `random`), shown with the Speed
/// slider at its far end, each started as a click on Start does with `random` pinned to `seed`;
/// the log is cleared between runs, untimed, so that each run is the same. Adds the peak memory
/// of the process (peak_MB).
template <typename Form>
void TimeWindowRuns(benchmark::State& state, Form& form, common::RandomSource& random,
                    std::uint64_t seed) {
    form.Speed->Slider()->setValue(common::ui::SpeedSlider::kUnlimitedPosition);
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        random.Pin(seed);
        form.StartButton()->click();
        state.PauseTiming();
        for (common::ui::RunLog* log : form.RunLogs()) log->clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = PeakMemoryMegabytes();
}

}  // namespace common::bench
