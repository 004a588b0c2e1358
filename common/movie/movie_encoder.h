#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "movie/movie_codecs.h"
#include "movie/movie_format.h"

namespace common {

/// Encodes pictures into a movie file through FFmpeg's libraries (in the movie module, loaded by
/// the first Open: movie_module.h), one call per frame, on the calling thread. H.264 and VP9 frames
/// are converted to 4:2:0, by default at twice the picture's width and height (each pixel a 2 x 2
/// block, so that 4:2:0's one colour per block is the pixel's own), or a pixel a pixel for a
/// picture too large for that (MovieFrame's rule); GIF frames index an exact palette of the colours
/// met so far, so each frame decodes to its picture. FFmpeg's own log stays off standard error; its
/// last error is in the message.
class MovieEncoder {
  public:
    /// How many times wider and taller than the picture H.264 and VP9 frames are.
    static constexpr int kPlanarScale = kMoviePlanarScale;

    /// Frames of `width` x `height` pixels shown `fps` a second, encoded `scale` times wider
    /// and taller (0: kPlanarScale for H.264 and VP9, 1 for a GIF; H.264 and VP9 take 1 or 2, a
    /// GIF 1).
    MovieEncoder(MovieFormat format, int width, int height, double fps, int scale = 0);
    ~MovieEncoder();
    MovieEncoder(const MovieEncoder&) = delete;
    MovieEncoder& operator=(const MovieEncoder&) = delete;

    /// Opens `path` (created, or written over) and starts the movie; on failure (the movie module
    /// missing too) `error` says why and the encoder takes no frames.
    bool Open(const std::string& path, std::string& error);
    /// Encodes the next frame: rows of 0xFFRRGGBB pixels (as common::Canvas keeps them),
    /// `stride` pixels apart. On failure `error` says why.
    bool Encode(const std::uint32_t* pixels, int stride, std::string& error);
    /// Encodes what the codec still holds, ends the file and closes it; on failure `error`
    /// says why (the file is then incomplete).
    bool Finish(std::string& error);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Scale() const { return scale_; }
    /// The frames encoded so far.
    std::int64_t Frames() const { return codec_ ? codec_->Frames() : 0; }

  private:
    MovieFormat format_;
    int width_;
    int height_;
    int scale_;
    double fps_;
    std::unique_ptr<MovieEncoding> codec_;  // the module's, from Open on
};

}  // namespace common
