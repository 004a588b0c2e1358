#pragma once
// What the movie benchmarks (<program>_movie_bench) share: a whole seeded run without a window
// with --movie (MovieRun), the same run without it (HeadlessRun) and the encoder alone writing
// the same frames, drawn beforehand (EncoderFloor). The aim: MovieRun <= HeadlessRun + 1.5 x
// EncoderFloor. Each program file names only its own choices; RegisterMovieBenchmarks does
// the rest.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "movie/movie_format.h"
#include "movie/movie_writer.h"

namespace common::bench {

inline constexpr std::uint64_t kMovieSeed = 2024;

inline std::string MoviePath(const char* extension) {
    return (std::filesystem::temp_directory_path() /
            ("movie_bench_" + std::to_string(getpid()) + "." + extension))
        .string();
}

/// Whole runs with `options` through the program's `runHeadless`, the log discarded.
template <typename Options, typename RunHeadless>
void TimeRuns(benchmark::State& state, const Options& options, RunHeadless runHeadless) {
    common::RandomSource random;
    std::ostringstream log, err;
    for (auto _ : state) {
        random.Pin(kMovieSeed);
        log.str("");
        if (runHeadless(options, random, log, err) != 0) state.SkipWithError(err.str().c_str());
    }
    if (!options.movie.path.empty()) {
        std::filesystem::remove(options.movie.path);
        std::filesystem::remove(options.movie.path + ".json");  // its record
    }
}

/// Encodes `frames` (pictures of width x height) as a movie in `format`, again and again.
inline void TimeEncoder(benchmark::State& state,
                        const std::vector<std::vector<std::uint32_t>>& frames, int width,
                        int height, const char* extension, double fps) {
    const std::string path = MoviePath(extension);
    for (auto _ : state) {
        common::MovieWriter writer(path, common::MovieFormatOf(path).value(), fps);
        std::string error;
        if (!writer.Open(error)) state.SkipWithError(error.c_str());
        for (const auto& frame : frames) writer.AddFrame(frame.data(), width, height, width);
        if (!writer.Finish(error)) state.SkipWithError(error.c_str());
    }
    std::filesystem::remove(path);
    state.counters["frames"] = static_cast<double>(frames.size());
}

/// A frame of `canvas`, kept.
template <typename Canvas>
std::vector<std::uint32_t> FrameOf(const Canvas& canvas) {
    return {canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height()};
}

/// `Program`'s options, with --movie in `extension`'s format at the program's movie rate.
template <typename Program>
auto MovieOptions(const char* extension) {
    auto options = Program::Options();
    options.movie.path = MoviePath(extension);
    options.movie.fps = Program::kFps;
    return options;
}

/// The frames of `Program`'s seeded run, drawn as its movie draws them (through the program's
/// DrawRun), then encoded in `extension`'s format as TimeEncoder does.
template <typename Program>
void TimeEncoderFloor(benchmark::State& state, const char* extension) {
    std::vector<std::vector<std::uint32_t>> frames;
    int width = 0;
    int height = 0;
    std::ostringstream log;
    common::RandomSource random;
    random.Pin(kMovieSeed);
    Program::DrawRun(Program::Options(), random, log, [&](const auto& canvas) {
        frames.push_back(FrameOf(canvas));
        width = canvas.Width();
        height = canvas.Height();
    });
    TimeEncoder(state, frames, width, height, extension, Program::kFps);
}

/// Registers `Program`'s movie benchmarks, in this order and timed in milliseconds of real
/// time: <kName>HeadlessRun, then <kName>MovieRun/<format> and <kName>EncoderFloor/<format> for
/// gif, mp4 and webm. `Program` names the program's choices:
/// - `kName`, the benchmarks' prefix, and `kFps`, its movies' frames a second;
/// - `Options()`, its HeadlessOptions without --movie;
/// - `RunHeadless`, its whole run without a window;
/// - `DrawRun(options, random, log, keep)`, the run drawn on its picture through its
///   DrawingView, `keep(canvas)` called with the picture's canvas whenever a frame is done.
/// Returns true, to initialise a namespace-scope constant before main.
template <typename Program>
bool RegisterMovieBenchmarks() {
    const std::string name = Program::kName;
    benchmark::RegisterBenchmark(
        (name + "HeadlessRun").c_str(),
        [](benchmark::State& state) { TimeRuns(state, Program::Options(), Program::RunHeadless); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const char* extension : {"gif", "mp4", "webm"}) {
        benchmark::RegisterBenchmark((name + "MovieRun/" + extension).c_str(),
                                     [extension](benchmark::State& state) {
                                         TimeRuns(state, MovieOptions<Program>(extension),
                                                  Program::RunHeadless);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            (name + "EncoderFloor/" + extension).c_str(),
            [extension](benchmark::State& state) { TimeEncoderFloor<Program>(state, extension); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}

}  // namespace common::bench
