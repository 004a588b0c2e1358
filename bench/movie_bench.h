#pragma once
// What the movie benchmarks (<program>_movie_bench) share: a whole seeded run without a window
// with --movie, the same run without it (HeadlessRun) and the encoder alone writing the same
// frames, drawn beforehand (EncoderFloor). The aim: MovieRun <= HeadlessRun + 1.5 x
// EncoderFloor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "movie/movie_format.h"
#include "movie/movie_writer.h"
#include "random_source.h"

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

}  // namespace common::bench

#define MOVIE_BENCHMARKS(Program, extension)                        \
    BENCHMARK_CAPTURE(Program##MovieRun, extension, #extension)     \
        ->Unit(benchmark::kMillisecond)                             \
        ->UseRealTime();                                            \
    BENCHMARK_CAPTURE(Program##EncoderFloor, extension, #extension) \
        ->Unit(benchmark::kMillisecond)                             \
        ->UseRealTime()
