#include "movie/movie_module.h"

#include <mutex>

#include "core/program_module.h"

namespace common {

const MovieCodecs* MovieModule(std::string& error) {
    // Loaded once; the module stays for the rest of the program (its codecs may be running on
    // a movie's thread until the end).
    static std::once_flag once;
    static const MovieCodecs* codecs = nullptr;
    static std::string failed;
    std::call_once(once, [] {
        codecs = LoadProgramModule<MovieCodecs>(kMovieModuleName, "movie module", kMovieCodecsEntry,
                                                kMovieCodecsVersion, failed);
    });
    if (codecs == nullptr) error = failed;
    return codecs;
}

}  // namespace common
