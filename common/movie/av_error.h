#pragma once
// FFmpeg's error codes as text, for the messages of the movie code (inside common_movie only:
// it needs FFmpeg's headers).

#include <array>
#include <string>

extern "C" {
#include <libavutil/error.h>
}

namespace common {

/// FFmpeg's own words for the error `code` (a negative AVERROR).
inline std::string AvError(int code) {
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    return text.data();
}

}  // namespace common
