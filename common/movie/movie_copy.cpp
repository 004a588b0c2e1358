#include "movie/movie_copy.h"

#include <fstream>
#include <optional>

#include "movie/movie_decoder.h"
#include "movie/movie_encoder.h"
#include "output_file.h"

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
    }
    // Made at the first frame, at that frame's size.
    std::optional<MovieEncoder> encoder;
    const auto encode = [&](const std::uint32_t* pixels, int width, int height, std::string& why) {
        if (!encoder) {
            encoder.emplace(format, width, height, fps);
            if (!encoder->Open(path, why)) return false;
        }
        if (width != encoder->Width() || height != encoder->Height()) {
            why = "the recording changed its size";
            return false;
        }
        return encoder->Encode(pixels, width, why);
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
    out << in.rdbuf();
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
    auto file = OutputFile::Replace(to, true, error);
    if (!file) return false;
    const bool written = format == MovieFormat::kGif
                             ? Copy(from, file->WritingPath(), error)
                             : Encode(from, file->WritingPath(), format, fps, error);
    if (!written) return false;  // the partial file goes with `file`
    return file->Commit(error);
}

}  // namespace common
