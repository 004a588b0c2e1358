#pragma once
// Finds and loads the movie module (populace-movie.so, the only part of the programs that links
// FFmpeg) the first time a movie is written or read; a run without a movie never loads it.

#include <string>

#include "movie/movie_codecs.h"

namespace common {

/// The movie module's codecs, loaded on the first call (and kept for the rest of the program).
/// The module is looked for, as the programs' own files, relative to the running program only
/// (/proc/self/exe, links resolved): beside it (the build tree), then in the installed library
/// folder relative to it (bin/../lib/populace after `cmake --install` and in the package); no
/// environment variable changes where. Null when it is missing or cannot be loaded, with
/// `error` saying why in one line ("no movie module: populace-movie.so is neither beside the
/// program nor in /usr/lib/populace").
const MovieCodecs* MovieModule(std::string& error);

}  // namespace common
