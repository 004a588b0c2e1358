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

namespace {

constexpr std::uint64_t kSeed = 1;
constexpr int kRounds200 = 3;  // the item "200" of "Rounds"

// A whole 200-round run with "LifeTime" checked, started as a click on Start does, the Speed
// slider at its far end; the log is cleared between runs so that each run is the same.
void WindowRun200Rounds(benchmark::State& state, int minimumItem) {
    common::RandomSource random(kSeed);
    sortgrid::TForm1 form(random);
    form.RadioGroup1->SetItemIndex(kRounds200);
    form.RadioGroup2->SetItemIndex(minimumItem);
    form.CheckBox1->setChecked(true);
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
BENCHMARK_CAPTURE(WindowRun200Rounds, minimum_0_25, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WindowRun200Rounds, minimum_0_5, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same run without a window, the run log thrown away.
void HeadlessRun200Rounds(benchmark::State& state, int minimumItem) {
    common::bench::NullStream log;
    const auto world = std::make_unique<sortgrid::World>();
    common::RandomSource random(kSeed);
    const sortgrid::Choices choices{
        .roundsItem = kRounds200, .minimumItem = minimumItem, .lifeTime = true};
    for (auto _ : state) {
        random.Pin(kSeed);
        sortgrid::RunHeadless(*world, random, choices, log);
    }
}
BENCHMARK_CAPTURE(HeadlessRun200Rounds, minimum_0_25, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(HeadlessRun200Rounds, minimum_0_5, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
