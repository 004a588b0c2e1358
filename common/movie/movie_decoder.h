#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace common {

/// Decodes the video stream of a movie (or picture) file through FFmpeg's libraries, one frame
/// at a time: each frame is converted to rows of 0xFFRRGGBB pixels (as common::Canvas keeps
/// them) and handed on, and only the frame being handed on is held, however long the movie.
class MovieDecoder {
  public:
    /// How far Open got.
    enum class Opened {
        kOk,
        /// The file could not be opened or its streams not found.
        kUnreadable,
        /// The file holds no video stream.
        kNoVideo,
        /// The video stream's codec cannot be decoded here.
        kNoDecoder,
    };

    /// Takes one decoded frame: `width` x `height` pixels, rows `width` apart, valid only during
    /// the call. Returns false, with `error` saying why, to stop the reading.
    using FrameSink =
        std::function<bool(const std::uint32_t* pixels, int width, int height, std::string& error)>;

    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    /// Opens `path`, finds its best video stream and opens that stream's decoder. Anything but
    /// kOk leaves `error` saying why (FFmpeg's own reason when the file is unreadable).
    Opened Open(const std::string& path, std::string& error);

    /// The video stream as it states itself, once Open found it (empty or 0 before): its codec
    /// ("h264", "vp9", "gif"), width, height and frames a second.
    const std::string& Codec() const { return codec_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    double Fps() const { return fps_; }

    /// Decodes the stream's frames in order, after a successful Open, handing each to `sink`.
    /// False when decoding failed or `sink` stopped it; `error` then says why.
    bool Read(const FrameSink& sink, std::string& error);

  private:
    struct Reading;

    bool DrainDecoder(const FrameSink& sink, std::string& error);

    std::unique_ptr<Reading> reading_;
    int stream_ = -1;
    std::string codec_;
    int width_ = 0;
    int height_ = 0;
    double fps_ = 0;
};

}  // namespace common
