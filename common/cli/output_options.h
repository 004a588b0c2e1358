#pragma once

// The files that a run without a window writes besides its log, and their settings, declared
// once. The command line's options are made from this table (CommandLine::AddOutputFile and its
// kin take an entry, never a bare name), a run's record says what the table says of its file,
// and a movie's caption leaves out what the table leaves out: a new output is one entry here,
// and the program tests run every file of the table once and look for its record.

#include <string_view>

namespace common::cli {

/// One option of a run's outputs.
struct OutputOption {
    /// The option without its dashes: "stats" is --stats.
    std::string_view name;
    /// For a file: what its messages and its held file call it ("measures": "writing the
    /// measures to ..."), the record beside it being that of the run; empty for a setting of
    /// another output.
    std::string_view file;
    /// Whether a movie's caption names it as it names a parameter. No file does: a path is no
    /// parameter of the run.
    bool caption = false;
};

inline constexpr OutputOption kStatsOutput{"stats", "measures"};
inline constexpr OutputOption kPictureOutput{"picture", "picture"};
inline constexpr OutputOption kTrajectoryOutput{"trajectory", "trajectory"};
inline constexpr OutputOption kMovieOutput{"movie", "movie"};
inline constexpr OutputOption kGridOutput{"grid", "grid"};
// The settings of those files. --overwrite is named by the caption, as it always was.
inline constexpr OutputOption kOverwriteOutput{"overwrite", "", true};
inline constexpr OutputOption kEveryOutput{"every", ""};
inline constexpr OutputOption kFinalOutput{"final", ""};
inline constexpr OutputOption kMovieEveryOutput{"movie-every", ""};
inline constexpr OutputOption kFpsOutput{"fps", ""};
inline constexpr OutputOption kMovieCaptionOutput{"movie-caption", ""};
inline constexpr OutputOption kMovieSizeOutput{"movie-size", ""};
inline constexpr OutputOption kGridEveryOutput{"grid-every", ""};

/// Every output and setting a run may be given: the files first.
inline constexpr OutputOption kRunOutputs[] = {
    kStatsOutput,     kPictureOutput,   kTrajectoryOutput,   kMovieOutput,
    kGridOutput,      kOverwriteOutput, kEveryOutput,        kFinalOutput,
    kMovieEveryOutput, kFpsOutput,      kMovieCaptionOutput, kMovieSizeOutput,
    kGridEveryOutput};

/// The entry of `name` (without dashes), or nullptr.
constexpr const OutputOption* FindRunOutput(std::string_view name) {
    for (const OutputOption& output : kRunOutputs)
        if (output.name == name) return &output;
    return nullptr;
}

}  // namespace common::cli
