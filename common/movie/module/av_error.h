#pragma once
// FFmpeg's errors as text, for the messages of the movie code (inside the movie module only:
// it needs FFmpeg's headers), and FFmpeg's own log kept off standard error.

#include <string>

namespace common {

/// Keeps FFmpeg's log off standard error for the rest of the program (a failure is the caller's
/// one line, not FFmpeg's "[mp4 @ 0x...]" lines): the last error FFmpeg logs on a thread is kept
/// for AvError instead. Called before FFmpeg's libraries are used; cheap after the first call.
void QuietFfmpegLog();

/// FFmpeg's own words for the error `code` (a negative AVERROR), after the last error FFmpeg
/// logged on this thread since the last call, when there is one: "muxer does not support non
/// seekable output (Invalid argument)".
std::string AvError(int code);

/// Forgets what FFmpeg logged on this thread so far (before an operation whose failure AvError
/// is to explain).
void ForgetFfmpegLog();

}  // namespace common
