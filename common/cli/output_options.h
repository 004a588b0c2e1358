#pragma once

// The files that a run without a window writes besides its log, and their settings, declared
// once. The command line's options are made from this table (CommandLine::AddOutputFile and its
// kin take an entry, never a bare name), a run's record says what the table says of its file,
// and a movie's caption leaves out what the table leaves out: a new output is one entry here,
// and the program tests run every file of the table once and look for its record.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace common::cli {

/// One option of a run's outputs.
struct OutputOption {
    /// The option without its dashes: "stats" is --stats.
    std::string_view name;
    /// For a file: what its messages and its held file call it ("measures": "writing the
    /// measures to ..."), the record beside it being that of the run, with the rows it kept;
    /// empty for a setting of another output.
    std::string_view file;
    /// Whether a movie's caption names it as it names a parameter. No file does: a path is no
    /// parameter of the run.
    bool caption;
    /// What --help says of it. A word in braces is filled in by the code that registers it
    /// (OutputHelp): {unit} and {units} what a frame follows ("round", "rounds"), {fps} the
    /// program's frames a second, {size} a movie frame's default side, {values} what a grid
    /// cell carries, {longest} the most rounds --every takes.
    std::string_view help;
};

inline constexpr OutputOption kStatsOutput{
    "stats", "measures", false,
    "With --headless: write the measures of every round (step) to FILE as CSV; row 0 is the "
    "start"};
inline constexpr OutputOption kPictureOutput{
    "picture", "picture", false,
    "With --headless: write the world view after the run to FILE, in the format its extension "
    "names (.png, .jpg, .bmp, ...; PNG without one)"};
inline constexpr OutputOption kTrajectoryOutput{
    "trajectory", "trajectory", false,
    "With --headless: write every walker's position after every step to FILE as CSV "
    "(step,crowd,walker,x,y,finished; step 0 is the start), or, for a FILE.txt, in the "
    "plain-text form PedPy and JuPedSim read (ID FR X Y Z in metres, the frame rate in the "
    "header)"};
inline constexpr OutputOption kMovieOutput{
    "movie", "movie", false,
    "With --headless: write a movie of the run to FILE, one frame per {unit} from the start "
    "({unit} 0), each the picture of --picture; FILE ends in .mp4 (H.264), .webm (VP9) or .gif "
    "(every frame exact)"};
inline constexpr OutputOption kGridOutput{
    "grid", "grid", false,
    "With --headless: write every cell of the world after the run to FILE: as CSV "
    "(round,row,column,{values}) or, for FILE.npy, as a NumPy array of 32-bit integers "
    "(snapshots, side, side) of the first of them"};
// The settings of those files. --overwrite is named by the caption, as it always was.
inline constexpr OutputOption kOverwriteOutput{
    "overwrite", "", true,
    "With --headless: replace the output files that exist (and their records FILE.json); "
    "without it an output that exists as a file is refused before the run. Devices and pipes "
    "(/dev/null, /dev/stdout) are written as they are; a symbolic link is written through to "
    "its target"};
inline constexpr OutputOption kEveryOutput{
    "every", "", false,
    "With --stats: keep the rows of rounds (steps) 0, N, 2N, ... and the last (a whole number "
    "from 1 to {longest})"};
inline constexpr OutputOption kFinalOutput{"final", "", false,
                                           "With --stats: keep only the run's last row"};
inline constexpr OutputOption kMovieEveryOutput{
    "movie-every", "", false,
    "With --movie: a frame every N {units}, and always the last "
    "(default 1)"};
inline constexpr OutputOption kFpsOutput{
    "fps", "", false, "With --movie: frames a second (default {fps}; a GIF at most 50)"};
inline constexpr OutputOption kMovieCaptionOutput{
    "movie-caption", "", false,
    "With --movie: a strip under the picture naming the program, the {unit} and the chosen "
    "parameters"};
inline constexpr OutputOption kMovieSizeOutput{
    "movie-size", "", false,
    "With --movie: the longest side of the movie's frames in pixels (default {size}); a larger "
    "picture is sampled down to fit, each frame pixel one of the picture's"};
inline constexpr OutputOption kGridEveryOutput{
    "grid-every", "", false,
    "With --grid: also write the world after rounds 0, N, 2N, ... (and always the last)"};

/// Every output and setting a run may be given: the files first.
inline constexpr OutputOption kRunOutputs[] = {
    kStatsOutput,        kPictureOutput,   kTrajectoryOutput, kMovieOutput,      kGridOutput,
    kOverwriteOutput,    kEveryOutput,     kFinalOutput,      kMovieEveryOutput, kFpsOutput,
    kMovieCaptionOutput, kMovieSizeOutput, kGridEveryOutput};

/// The entry of `name` (without dashes), or nullptr.
constexpr const OutputOption* FindRunOutput(std::string_view name) {
    for (const OutputOption& output : kRunOutputs)
        if (output.name == name) return &output;
    return nullptr;
}

/// What to put for a word in braces of an entry's help: {"unit", "round"}.
using HelpFill = std::pair<std::string_view, std::string>;

/// `output`'s help with each of `fills` put in for its word in braces.
std::string OutputHelp(const OutputOption& output, std::initializer_list<HelpFill> fills = {});

}  // namespace common::cli
