#include "movie/movie_decoder.h"

#include "movie/movie_module.h"

namespace common {

MovieDecoder::MovieDecoder() = default;

MovieDecoder::~MovieDecoder() = default;

MovieDecoder::Opened MovieDecoder::Open(const std::string& path, std::string& error) {
    reading_.reset();
    stream_ = {};
    const MovieCodecs* codecs = MovieModule(error);
    if (codecs == nullptr) return Opened::kNoModule;
    reading_ = codecs->NewDecoder();
    return reading_->Open(path, stream_, error);
}

bool MovieDecoder::Read(const FrameSink& sink, std::string& error) {
    if (!reading_) {
        error = "the movie is not open";
        return false;
    }
    return reading_->Read(sink, error);
}

}  // namespace common
