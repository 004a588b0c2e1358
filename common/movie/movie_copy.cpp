#include "movie/movie_copy.h"

#include <fstream>
#include <optional>
#include <vector>

#include "io/output_file.h"
#include "movie/movie_decoder.h"
#include "movie/movie_encoder.h"
#include "movie/movie_frame.h"
#include "movie/movie_module.h"

namespace common {

namespace {

/// Decodes the GIF `from` and encodes each frame into `path`.
bool Encode(const std::string& from, const std::string& path, MovieFormat format, double fps,
            std::string& error) {
    MovieDecoder decoder;
    std::string reason;
    switch (decoder.Open(from, reason)) {
        case MovieDecoder::Opened::kOk:
            break;
        case MovieDecoder::Opened::kUnreadable:
            error = "cannot read the recording: " + reason;
            return false;
        case MovieDecoder::Opened::kNoVideo:
            error = "the recording holds no movie";
            return false;
        case MovieDecoder::Opened::kNoDecoder:
            error = "cannot decode the recording";
            return false;
        case MovieDecoder::Opened::kNoModule:
            error = reason;
            return false;
    }
    // Made at the first frame, at that frame's size (a recording too large to play sampled
    // down as a run's movie is, MovieFrame's rule).
    std::optional<MovieEncoder> encoder;
    std::optional<MovieFrame> frame;
    std::vector<std::uint32_t> sampled;
    int recordedWidth = 0;
    int recordedHeight = 0;
    const auto encode = [&](const std::uint32_t* pixels, int width, int height, std::string& why) {
        if (!encoder) {
            frame = PlanMovieFrame(format, width, height, kDefaultMovieSide);
            if (!frame) {
                why = "the recording is empty";
                return false;
            }
            recordedWidth = width;
            recordedHeight = height;
            encoder.emplace(format, frame->width, frame->height, fps, frame->encoderScale);
            if (!encoder->Open(path, why)) return false;
        }
        if (width != recordedWidth || height != recordedHeight) {
            why = "the recording changed its size";
            return false;
        }
        if (frame->width == width && frame->height == height)
            return encoder->Encode(pixels, width, why);
        sampled.resize(static_cast<std::size_t>(frame->width) *
                       static_cast<std::size_t>(frame->height));
        SamplePicture(pixels, width, height, width, sampled.data(), frame->width, frame->height,
                      frame->width);
        return encoder->Encode(sampled.data(), frame->width, why);
    };
    if (!decoder.Read(encode, error)) return false;
    if (!encoder) {
        error = "the recording has no frames";
        return false;
    }
    return encoder->Finish(error);
}

bool Copy(const std::string& from, const std::string& path, std::string& error) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!in || !out) {
        error = "cannot copy the recording";
        return false;
    }
    // Inserting a stream buffer that yields no characters sets the fail bit, so an empty recording
    // ends as "write failed".
    out << in.rdbuf();
    // Flushed before the test, so that an error in writing the buffered rest is noticed too.
    out.flush();
    if (!out) {
        error = "write failed";
        return false;
    }
    return true;
}

}  // namespace

bool SaveMovieAs(const std::string& from, const std::string& to, MovieFormat format, double fps,
                 std::string& error) {
    // A GIF is copied; the other formats need the movie module, which is told before anything
    // is written.
    if (format != MovieFormat::kGif && MovieModule(error) == nullptr) return false;
    auto file = OutputFile::Replace(to, true, error);
    if (!file) return false;
    const bool written = format == MovieFormat::kGif
                             ? Copy(from, file->WritingPath(), error)
                             : Encode(from, file->WritingPath(), format, fps, error);
    if (!written) return false;  // the partial file goes with `file`
    return file->Commit(error);
}

}  // namespace common
