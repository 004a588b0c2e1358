// Speed of sortgrid in its window: a whole seeded run at the fastest speed on Qt's offscreen
// platform, against the same run without a window; and the peak memory of the process.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCheckBox>
#include <QSlider>

#include <memory>

#include "bench_support.h"
#include "form1.h"
#include "headless_view.h"
#include "run.h"

namespace {

constexpr std::uint64_t kSeed = 1;

// A whole 200-round run with "LifeTime" checked, started as a click on Start does, the Speed
// slider at its far end; the log is cleared between runs so that each run is the same.
void WindowRun200Rounds(benchmark::State& state, double minimum) {
    common::RandomSource random(kSeed);
    sortgrid::TForm1 form(random, {.rounds = 200, .minimum = minimum, .lifeTime = true});
    form.Speed->Slider()->setValue(common::ui::SpeedSlider::kUnlimitedPosition);
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        random.Pin(kSeed);
        form.BitBtn1Click();
        state.PauseTiming();
        form.Memo1->clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = common::bench::PeakMemoryMegabytes();
}
BENCHMARK_CAPTURE(WindowRun200Rounds, minimum_0_25, 0.25)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WindowRun200Rounds, minimum_0_5, 0.5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same run without a window, the run log thrown away.
void HeadlessRun200Rounds(benchmark::State& state, double minimum) {
    common::bench::NullStream log;
    const auto world = std::make_unique<sortgrid::World>();
    common::RandomSource random(kSeed);
    sortgrid::HeadlessView view({.rounds = 200, .minimum = minimum, .lifeTime = true}, log);
    for (auto _ : state) {
        random.Pin(kSeed);
        sortgrid::RunSimulation(*world, random, view);
    }
}
BENCHMARK_CAPTURE(HeadlessRun200Rounds, minimum_0_25, 0.25)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(HeadlessRun200Rounds, minimum_0_5, 0.5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
