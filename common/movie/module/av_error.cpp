#include "movie/module/av_error.h"

#include <array>
#include <cstdarg>
#include <mutex>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace common {

namespace {

/// The last error FFmpeg logged on this thread, without its trailing newline.
thread_local std::string lastLogged;

void KeepLastError(void* context, int level, const char* format, va_list arguments) {
    if (level > AV_LOG_ERROR) return;
    std::array<char, 1024> line{};
    int prefix = 0;  // av_log_format_line's own state; the "[mp4 @ 0x...] " prefix is left out
    av_log_format_line(nullptr, level, format, arguments, line.data(),
                       static_cast<int>(line.size()), &prefix);
    (void)context;
    std::string text = line.data();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (!text.empty()) lastLogged = std::move(text);
}

}  // namespace

void QuietFfmpegLog() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback(KeepLastError);
    });
}

std::string AvError(int code) {
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    std::string error = text.data();
    if (!lastLogged.empty() && lastLogged != error) error = lastLogged + " (" + error + ")";
    lastLogged.clear();
    return error;
}

void ForgetFfmpegLog() {
    lastLogged.clear();
}

}  // namespace common
