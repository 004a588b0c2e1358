/*
 * Turns a path into a movie format by lowering the letters of its last extension and looking it up
 * in a short table.
 */
#include "movie/movie_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace common {

std::optional<MovieFormat> MovieFormatOf(std::string_view path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder, so runs.mp4/out has no extension and yields
    // nothing.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string extension(path.substr(dot));
    // tolower is undefined for most negative values, hence the unsigned char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::pair<std::string_view, MovieFormat>, 3> kExtensions{{
        {".mp4", MovieFormat::kMp4},
        {".webm", MovieFormat::kWebm},
        {".gif", MovieFormat::kGif},
    }};
    for (const auto& [name, format] : kExtensions)
        if (extension == name) return format;
    return std::nullopt;
}

}  // namespace common
