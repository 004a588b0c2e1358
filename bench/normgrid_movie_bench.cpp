// normgrid with --movie against the same run without it and the encoder alone (movie_bench.h).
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

// normgrid: its window's initial choices: 51 frames of 400 x 400.

normgrid::HeadlessOptions NormgridOptions(const char* extension) {
    normgrid::HeadlessOptions options;
    // With a null extension the movie path stays unset, and TimeRuns takes an empty path to mean
    // there is no file to remove afterwards.
    if (extension != nullptr) {
        options.movie.path = MoviePath(extension);
        options.movie.fps = normgrid::kMovieFps;
    }
    return options;
}

void NormgridHeadlessRun(benchmark::State& state) {
    TimeRuns(state, NormgridOptions(nullptr), normgrid::RunHeadless);
}
// Measured in wall time and milliseconds, as MOVIE_BENCHMARKS does for the other two, so the three
// figures can be set side by side.
BENCHMARK(NormgridHeadlessRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void NormgridMovieRun(benchmark::State& state, const char* extension) {
    TimeRuns(state, NormgridOptions(extension), normgrid::RunHeadless);
}

void NormgridEncoderFloor(benchmark::State& state, const char* extension) {
    const normgrid::HeadlessOptions options = NormgridOptions(nullptr);
    auto world = std::make_unique<normgrid::World>();
    normgrid::MapPicture picture(*world, options.choices);
    std::vector<std::vector<std::uint32_t>> frames;
    std::ostringstream log;
    common::RandomSource random;
    // The seed TimeRuns pins before its runs; another one would give the encoder different
    // pictures to compress.
    random.Pin(kMovieSeed);
    normgrid::DrawingView view(options.choices, log, picture);
    // FrameOf copies the pixels out, so each stored frame keeps its own round while the picture is
    // drawn on. The lambda holds references to frames and picture, which must outlive the
    // simulation.
    view.OnRoundDone([&](const normgrid::RunState&, const normgrid::World&) {
        frames.push_back(FrameOf(picture.Canvas()));
    });
    // Runs to its end before TimeEncoder enters the timed loop, so neither simulating nor drawing
    // counts towards the floor.
    normgrid::RunSimulation(*world, random, view);
    TimeEncoder(state, frames, picture.Canvas().Width(), picture.Canvas().Height(), extension,
                normgrid::kMovieFps);
}

// The bare token serves twice: it names the case and, as the string "gif", becomes the file
// extension from which MovieFormatOf picks the format.
MOVIE_BENCHMARKS(Normgrid, gif);
MOVIE_BENCHMARKS(Normgrid, mp4);
MOVIE_BENCHMARKS(Normgrid, webm);

}  // namespace
