// walkflow with --movie against the same run without it and the encoder alone (movie_bench.h).
#include "movie_bench.h"

#include <memory>

#include "canvas/canvas.h"
#include "headless_run.h"
#include "recorded_run.h"
#include "run.h"

namespace {

using common::bench::FrameOf;
using common::bench::kMovieSeed;
using common::bench::MoviePath;
using common::bench::TimeEncoder;
using common::bench::TimeRuns;

// walkflow: its window's initial choices, "pause" unticked: 101 frames of 400 x 500.

walkflow::HeadlessOptions WalkflowOptions(const char* extension) {
    walkflow::HeadlessOptions options;
    options.choices.pause = false;
    // A null extension leaves the movie options at their defaults; the plain run and the encoder
    // benchmark both ask for that.
    if (extension != nullptr) {
        options.movie.path = MoviePath(extension);
        options.movie.fps = walkflow::kMovieFps;
    }
    return options;
}

void WalkflowHeadlessRun(benchmark::State& state) {
    TimeRuns(state, WalkflowOptions(nullptr), walkflow::RunHeadless);
}
BENCHMARK(WalkflowHeadlessRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void WalkflowMovieRun(benchmark::State& state, const char* extension) {
    TimeRuns(state, WalkflowOptions(extension), walkflow::RunHeadless);
}

// Simulates once, keeping a frame per finished step in memory, and only then hands the frames to
// TimeEncoder, so that simulating and drawing stay out of the encoder's figure. At one 32-bit
// value per pixel, 101 frames of 400 x 500 take about 81 MB.
void WalkflowEncoderFloor(benchmark::State& state, const char* extension) {
    const walkflow::HeadlessOptions options = WalkflowOptions(nullptr);
    walkflow::World world;
    // The picture is built on this world, so the run below must use the same one.
    walkflow::CorridorPicture picture(world);
    std::vector<std::vector<std::uint32_t>> frames;
    std::ostringstream log;
    common::RandomSource random;
    random.Pin(kMovieSeed);
    walkflow::DrawingView view(options.choices, log, picture);
    // Must be registered before the run starts; the callback holds frames and picture by
    // reference, so both have to outlive the run.
    view.OnStepDone([&](const walkflow::RunState&, const walkflow::World&) {
        frames.push_back(FrameOf(picture.Canvas()));
    });
    walkflow::RunSimulation(world, random, view);
    TimeEncoder(state, frames, picture.Canvas().Width(), picture.Canvas().Height(), extension,
                walkflow::kMovieFps);
}

MOVIE_BENCHMARKS(Walkflow, gif);
MOVIE_BENCHMARKS(Walkflow, mp4);
MOVIE_BENCHMARKS(Walkflow, webm);

}  // namespace
