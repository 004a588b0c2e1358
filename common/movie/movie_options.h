#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace common {

/// What the command line asks of a run's movie: --movie FILE, --movie-every N, --fps F,
/// --movie-caption, --movie-size N.
struct MovieOptions {
    /// Empty: no movie.
    std::string path;
    /// A frame every `every` rounds (or steps), and always the last.
    double every = 1;
    /// Frames a second; 0 until parsed: the program's own default.
    double fps = 0;
    /// The caption strip under the picture.
    bool caption = false;
    /// The longest side of the movie's frame, in pixels; 0 until parsed: kDefaultMovieSide.
    double size = 0;
    /// The parameters the caption names, from the options given (cli::CaptionParameters):
    /// "rounds 20  seed 3  punishment"; set once the command line is parsed.
    std::string captionParameters;
    /// The seed given with --seed, for the record of a movie written on its own.
    std::optional<std::uint64_t> seed;
};

}  // namespace common
