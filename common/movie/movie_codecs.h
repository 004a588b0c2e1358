#pragma once
// What the movie module (populace-movie.so, module/) offers the programs: FFmpeg's encoders and
// decoders behind two abstract classes, handed out by one C function looked up by name. Only the
// module links FFmpeg, so a run without a movie never loads FFmpeg's hundred libraries;
// movie_module.h finds and loads the module the first time a movie is written or read.
//
// The module and the programs are built together from this header, with the same compiler and
// standard library; kMovieCodecsVersion changes whenever the classes below change, so that a
// module of another build is refused rather than called.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "movie/movie_format.h"

namespace common {

/// How many times wider and taller than the picture H.264 and VP9 frames are by default.
inline constexpr int kMoviePlanarScale = 2;

/// How far opening a movie for reading got.
enum class MovieOpened {
    kOk,
    /// The file could not be opened or its streams not found.
    kUnreadable,
    /// The file holds no video stream.
    kNoVideo,
    /// The video stream's codec cannot be decoded here.
    kNoDecoder,
    /// The movie module could not be loaded (never said by the module itself).
    kNoModule,
};

/// Takes one decoded frame: `width` x `height` pixels (0xFFRRGGBB), rows `width` apart, valid
/// only during the call. Returns false, with `error` saying why, to stop the reading.
using MovieFrameSink =
    std::function<bool(const std::uint32_t* pixels, int width, int height, std::string& error)>;

/// The video stream of a movie being read, as it states itself.
struct MovieStream {
    std::string codec;  // "h264", "vp9", "gif"
    int width = 0;
    int height = 0;
    double fps = 0;
};

/// One movie being encoded (MovieEncoder's work; see movie_encoder.h for what each call does).
class MovieEncoding {
  public:
    virtual ~MovieEncoding() = default;
    virtual bool Open(const std::string& path, std::string& error) = 0;
    virtual bool Encode(const std::uint32_t* pixels, int stride, std::string& error) = 0;
    virtual bool Finish(std::string& error) = 0;
    virtual std::int64_t Frames() const = 0;
};

/// One movie being read (MovieDecoder's work; see movie_decoder.h).
class MovieDecoding {
  public:
    virtual ~MovieDecoding() = default;
    /// Fills `stream` as far as the file tells it, also when the answer is not kOk.
    virtual MovieOpened Open(const std::string& path, MovieStream& stream, std::string& error) = 0;
    virtual bool Read(const MovieFrameSink& sink, std::string& error) = 0;
};

/// The module's factory, one for the process, never freed.
class MovieCodecs {
  public:
    /// An encoder of `format` frames of `width` x `height` pixels, `fps` a second, encoded
    /// `scale` times their size (1, or 2 for H.264 and VP9).
    virtual std::unique_ptr<MovieEncoding> NewEncoder(MovieFormat format, int width, int height,
                                                      double fps, int scale) const = 0;
    virtual std::unique_ptr<MovieDecoding> NewDecoder() const = 0;

  protected:
    ~MovieCodecs() = default;
};

/// Changes with any change to the classes above.
inline constexpr int kMovieCodecsVersion = 1;

/// The module's one exported function, by name: `const MovieCodecs* populace_movie_codecs(int
/// version)`, null when `version` is not the module's own.
inline constexpr const char* kMovieCodecsEntry = "populace_movie_codecs";

/// The module's file name.
inline constexpr const char* kMovieModuleName = "populace-movie.so";

}  // namespace common
