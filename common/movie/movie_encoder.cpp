#include "movie/movie_encoder.h"

#include "movie/movie_module.h"

namespace common {

MovieEncoder::MovieEncoder(MovieFormat format, int width, int height, double fps, int scale)
    : format_(format),
      width_(width),
      height_(height),
      scale_(scale != 0                    ? scale
             : format == MovieFormat::kGif ? 1
                                           : kPlanarScale),
      fps_(fps) {}

MovieEncoder::~MovieEncoder() = default;

bool MovieEncoder::Open(const std::string& path, std::string& error) {
    codec_.reset();
    const MovieCodecs* codecs = MovieModule(error);
    if (codecs == nullptr) return false;
    codec_ = codecs->NewEncoder(format_, width_, height_, fps_, scale_);
    return codec_->Open(path, error);
}

bool MovieEncoder::Encode(const std::uint32_t* pixels, int stride, std::string& error) {
    if (!codec_) {
        error = "the movie is not open";
        return false;
    }
    return codec_->Encode(pixels, stride, error);
}

bool MovieEncoder::Finish(std::string& error) {
    if (!codec_) {
        error = "the movie is not open";
        return false;
    }
    return codec_->Finish(error);
}

}  // namespace common
