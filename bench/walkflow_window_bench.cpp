// Speed of walkflow in its window: a whole seeded run at the fastest speed on Qt's offscreen
// platform, against the same run without a window; and the peak memory of the process.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QSlider>

#include <sstream>

#include "bench_support.h"
#include "form1.h"
#include "headless_view.h"
#include "run.h"
#include "run_state.h"
#include "world.h"

namespace {

constexpr std::uint64_t kSeed = 2024;

using walkflow::Choices;
// No walker ever leaves: the longest run.
constexpr Choices kCycle500Steps200x2{
    .steps = 500, .crowdSize = 200, .crowdForm = walkflow::CrowdForm::Cycle, .pause = false};
// The window's initial choices, "pause" unticked.
constexpr Choices kOneShot100Steps200x2{.pause = false};

// A whole run started as Start starts it, the Speed slider at its far end and "pause" unticked;
// the log is cleared between runs so that each run is the same.
void WindowRun(benchmark::State& state, Choices choices) {
    common::RandomSource random;
    walkflow::TForm1 form(random, choices);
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
    state.counters["frames"] = static_cast<double>(form.Pump().Frames());
    state.counters["peak_MB"] = common::bench::PeakMemoryMegabytes();
}
BENCHMARK_CAPTURE(WindowRun, cycle_500_steps_200x2, kCycle500Steps200x2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WindowRun, one_shot_100_steps_200x2, kOneShot100Steps200x2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same run without a window.
void HeadlessRun(benchmark::State& state, Choices choices) {
    walkflow::World world;
    walkflow::RunState run;
    std::ostringstream log;
    walkflow::HeadlessView view(choices, log);
    common::RandomSource random;
    for (auto _ : state) {
        random.Pin(kSeed);
        log.str("");
        walkflow::RunSimulation(world, random, view, run);
        benchmark::DoNotOptimize(world.walkerTable[1][1]);
    }
}
BENCHMARK_CAPTURE(HeadlessRun, cycle_500_steps_200x2, kCycle500Steps200x2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(HeadlessRun, one_shot_100_steps_200x2, kOneShot100Steps200x2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
