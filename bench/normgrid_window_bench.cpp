// Speed of normgrid in its window: a whole seeded 50-round run at the fastest speed on Qt's
// offscreen platform, against the same run without a window; and the peak memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QSlider>

#include <cstdint>
#include <ostream>
#include <streambuf>

#include "form1.h"
#include "headless_run.h"

namespace {

constexpr std::uint64_t kSeed = 1;
constexpr int kDimSize10Item = 0;
constexpr int kDimSize2Item = 2;

class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

/// Peak resident memory of the process so far, in MB.
double PeakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A whole 50-round run with punishment and mutation, started as a click on Start does, the
// Speed slider at its far end; the log is cleared between runs so that each run is the same.
void WindowRun50Rounds(benchmark::State& state, int dimSizeItem) {
    common::RandomSource random(kSeed);
    normgrid::TForm1 form(random,
                          {.dimSizeItem = dimSizeItem, .mutation = true, .punishment = true});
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
    state.counters["peak_MB"] = PeakMemoryMegabytes();
}
BENCHMARK_CAPTURE(WindowRun50Rounds, dimsize_2, kDimSize2Item)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WindowRun50Rounds, dimsize_10, kDimSize10Item)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same run without a window, the run log thrown away.
void HeadlessRun50Rounds(benchmark::State& state, int dimSizeItem) {
    NullBuffer nothing;
    std::ostream log(&nothing);
    const normgrid::Choices choices{.DimSize = dimSizeItem, .Mutation = true, .Punishment = true};
    for (auto _ : state) normgrid::RunHeadless(choices, kSeed, log);
}
BENCHMARK_CAPTURE(HeadlessRun50Rounds, dimsize_2, kDimSize2Item)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(HeadlessRun50Rounds, dimsize_10, kDimSize10Item)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
