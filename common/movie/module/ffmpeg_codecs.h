#pragma once
// The movie module's encoder and decoder: MovieCodecs' classes done with FFmpeg's libraries.
// Inside the module only (it needs FFmpeg's headers); the programs reach them through
// movie_codecs.h.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "movie/movie_codecs.h"

namespace common {

/// MovieEncoder's work (movie_encoder.h): H.264 and VP9 frames converted to 4:2:0 `scale` times
/// the picture's size, GIF frames indexing an exact palette of the colours met so far.
class FfmpegEncoder final : public MovieEncoding {
  public:
    FfmpegEncoder(MovieFormat format, int width, int height, double fps, int scale);
    ~FfmpegEncoder() override;

    bool Open(const std::string& path, std::string& error) override;
    bool Encode(const std::uint32_t* pixels, int stride, std::string& error) override;
    bool Finish(std::string& error) override;
    std::int64_t Frames() const override { return frames_; }

  private:
    struct Codec;

    bool Drain(bool ending, std::string& error);
    bool IndexColours(const std::uint32_t* pixels, int stride, std::string& error);

    MovieFormat format_;
    int width_;
    int height_;
    int scale_;
    double fps_;
    std::int64_t frames_ = 0;
    std::unique_ptr<Codec> codec_;
};

/// MovieDecoder's work (movie_decoder.h): each frame converted to 0xFFRRGGBB rows.
class FfmpegDecoder final : public MovieDecoding {
  public:
    FfmpegDecoder();
    ~FfmpegDecoder() override;

    MovieOpened Open(const std::string& path, MovieStream& told, std::string& error) override;
    bool Read(const MovieFrameSink& sink, std::string& error) override;

  private:
    struct Reading;

    bool DrainDecoder(const MovieFrameSink& sink, std::string& error);

    std::unique_ptr<Reading> reading_;
    int stream_ = -1;
};

}  // namespace common
