#pragma once

#include <optional>
#include <string_view>

namespace common {

/// The kinds of movie a run can be kept as, chosen by the file's extension.
enum class MovieFormat {
    kMp4,   ///< .mp4: H.264 in 4:2:0, what browsers and presentation software play
    kWebm,  ///< .webm: VP9 in 4:2:0
    kGif,   ///< .gif: an exact palette of the picture's colours, every frame lossless
};

/// The format that `path`'s extension asks for (.mp4, .webm, .gif in any letter case), or
/// nothing for any other extension.
std::optional<MovieFormat> MovieFormatOf(std::string_view path);

/// The extensions accepted, for messages: ".mp4, .webm or .gif".
inline constexpr std::string_view kMovieExtensions = ".mp4, .webm or .gif";

}  // namespace common
