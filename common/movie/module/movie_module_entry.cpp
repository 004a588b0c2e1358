// The movie module's one exported function (movie_codecs.h): everything else in the module is
// hidden, so that its FFmpeg code is reached only through the codecs handed out here.

#include "movie/module/ffmpeg_codecs.h"

namespace {

class FfmpegCodecs final : public common::MovieCodecs {
  public:
    std::unique_ptr<common::MovieEncoding> NewEncoder(common::MovieFormat format, int width,
                                                      int height, double fps,
                                                      int scale) const override {
        return std::make_unique<common::FfmpegEncoder>(format, width, height, fps, scale);
    }
    std::unique_ptr<common::MovieDecoding> NewDecoder() const override {
        return std::make_unique<common::FfmpegDecoder>();
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const common::MovieCodecs* populace_movie_codecs(
    int version) {
    static const FfmpegCodecs codecs;
    return version == common::kMovieCodecsVersion ? &codecs : nullptr;
}
