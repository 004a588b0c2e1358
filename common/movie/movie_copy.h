#pragma once

#include <string>

#include "movie/movie_format.h"

namespace common {

/// Saves the GIF movie `from` (an exact recording, as MovieWriter writes a .gif) as `to` in
/// `format` at `fps` frames a second: a GIF is copied byte for byte, any other format is
/// encoded again frame by frame (one frame in memory at a time, however long the movie), in a
/// frame of at most kDefaultMovieSide pixels a side (MovieFrame's rule, without a caption). `to`
/// is an OutputFile: nothing stands under its name unless the whole movie was written. On
/// failure `error` says why.
bool SaveMovieAs(const std::string& from, const std::string& to, MovieFormat format, double fps,
                 std::string& error);

}  // namespace common
