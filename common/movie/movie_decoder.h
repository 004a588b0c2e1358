#pragma once

#include <memory>
#include <string>

#include "movie/movie_codecs.h"

namespace common {

/// Decodes the video stream of a movie (or picture) file through FFmpeg's libraries (in the
/// movie module, loaded by the first Open: movie_module.h), one frame at a time: each frame is
/// converted to rows of 0xFFRRGGBB pixels (as common::Canvas keeps them) and handed on, and only
/// the frame being handed on is held, however long the movie.
class MovieDecoder {
  public:
    /// How far Open got (kNoModule: the movie module could not be loaded).
    using Opened = MovieOpened;

    /// Takes one decoded frame: `width` x `height` pixels, rows `width` apart, valid only during
    /// the call. Returns false, with `error` saying why, to stop the reading.
    using FrameSink = MovieFrameSink;

    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    /// Opens `path`, finds its best video stream and opens that stream's decoder. Anything but
    /// kOk leaves `error` saying why (FFmpeg's own reason when the file is unreadable).
    Opened Open(const std::string& path, std::string& error);

    /// The video stream as it states itself, once Open found it (empty or 0 before): its codec
    /// ("h264", "vp9", "gif"), width, height and frames a second.
    const std::string& Codec() const { return stream_.codec; }
    int Width() const { return stream_.width; }
    int Height() const { return stream_.height; }
    double Fps() const { return stream_.fps; }

    /// Decodes the stream's frames in order, after a successful Open, handing each to `sink`.
    /// False when decoding failed or `sink` stopped it; `error` then says why.
    bool Read(const FrameSink& sink, std::string& error);

  private:
    std::unique_ptr<MovieDecoding> reading_;  // the module's, from Open on
    MovieStream stream_;
};

}  // namespace common
