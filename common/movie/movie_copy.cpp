/*
 * Saves a finished GIF recording under a new name, either as a plain copy or by decoding it and
 * feeding each frame to a MovieEncoder. Encode reads packets and hands them to the decoder, and
 * EncodeDecoded takes out the frames that are ready, converts them to 32-bit pixels and encodes
 * them at once. Both ways write to the working path of an OutputFile, which is committed only
 * after they succeed. Failures travel up as false with the reason in `error`.
 */
#include "movie/movie_copy.h"

#include <array>
#include <fstream>
#include <optional>
#include <vector>

#include "movie/movie_encoder.h"
#include "output_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace common {

namespace {

std::string AvError(int code) {
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    return text.data();
}

/// FFmpeg's objects of one reading, freed together.
struct Reading {
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    std::vector<std::uint32_t> pixels;

    // Every pointer starts null and FFmpeg's free functions accept that, so Encode can return at
    // any step and leave the cleaning up to this.
    ~Reading() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }
};

/// Encodes the frames the decoder has ready; false with `error` on failure.
bool EncodeDecoded(Reading& reading, std::optional<MovieEncoder>& encoder, MovieFormat format,
                   double fps, const std::string& path, std::string& error) {
    for (;;) {
        const int status = avcodec_receive_frame(reading.decoder, reading.frame);
        // Neither is a failure: EAGAIN means the decoder wants another packet, EOF that it has
        // been drained.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
        if (status < 0) {
            error = AvError(status);
            return false;
        }
        const AVFrame& frame = *reading.frame;
        // The encoder starts with the first decoded frame, which supplies the picture's size. It
        // stays empty if no frame ever comes, which Encode checks at the end.
        if (!encoder) {
            encoder.emplace(format, frame.width, frame.height, fps);
            if (!encoder->Open(path, error)) return false;
        }
        if (frame.width != encoder->Width() || frame.height != encoder->Height()) {
            error = "the recording changed its size";
            return false;
        }
        // Returns the same context while size and pixel format stay the same, and otherwise frees
        // it and makes a new one, so the result must be stored back.
        reading.scaler = sws_getCachedContext(
            reading.scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
            frame.width, frame.height, AV_PIX_FMT_BGRA,
            SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
        reading.pixels.resize(static_cast<std::size_t>(frame.width) *
                              static_cast<std::size_t>(frame.height));
        auto* bytes = reinterpret_cast<std::uint8_t*>(reading.pixels.data());
        const int stride = frame.width * 4;
        sws_scale(reading.scaler, frame.data, frame.linesize, 0, frame.height, &bytes, &stride);
        // Transparent GIF pixels arrive with alpha 0; the encoder is given opaque 0xFFRRGGBB
        // words.
        for (std::uint32_t& pixel : reading.pixels) pixel |= 0xFF000000u;
        // `frame` refers to the object that av_frame_unref resets, so the width is saved first.
        const int width = frame.width;
        av_frame_unref(reading.frame);
        if (!encoder->Encode(reading.pixels.data(), width, error)) return false;
    }
}

/// Decodes the GIF `from` and encodes each frame into `path`.
bool Encode(const std::string& from, const std::string& path, MovieFormat format, double fps,
            std::string& error) {
    Reading reading;
    // The "file:" prefix keeps a name with a colon in it from being read as a protocol.
    int status = avformat_open_input(&reading.format, ("file:" + from).c_str(), nullptr, nullptr);
    if (status >= 0) status = avformat_find_stream_info(reading.format, nullptr);
    if (status < 0) {
        error = "cannot read the recording: " + AvError(status);
        return false;
    }
    const int index = av_find_best_stream(reading.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        error = "the recording holds no movie";
        return false;
    }
    const AVStream& stream = *reading.format->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    reading.decoder = avcodec_alloc_context3(codec);
    reading.frame = av_frame_alloc();
    reading.packet = av_packet_alloc();
    if (codec == nullptr || reading.decoder == nullptr || reading.frame == nullptr ||
        reading.packet == nullptr ||
        avcodec_parameters_to_context(reading.decoder, stream.codecpar) < 0 ||
        avcodec_open2(reading.decoder, codec, nullptr) < 0) {
        error = "cannot decode the recording";
        return false;
    }
    std::optional<MovieEncoder> encoder;
    while ((status = av_read_frame(reading.format, reading.packet)) >= 0) {
        bool ok = true;
        if (reading.packet->stream_index == index &&
            avcodec_send_packet(reading.decoder, reading.packet) >= 0)
            ok = EncodeDecoded(reading, encoder, format, fps, path, error);
        // The packet is reused for the next read, so its data is released each time, also when
        // encoding failed.
        av_packet_unref(reading.packet);
        if (!ok) return false;
    }
    // A null packet tells the decoder that the input has ended, so it hands out frames it still
    // holds; the next call encodes them.
    avcodec_send_packet(reading.decoder, nullptr);
    if (!EncodeDecoded(reading, encoder, format, fps, path, error)) return false;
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
    auto file = OutputFile::Replace(to, true, error);
    if (!file) return false;
    // `fps` matters only when encoding: the GIF's own frame times are not read, so 120 frames at
    // 30 play for 4 seconds. Copy and Encode have both closed the file when they return
    // successfully, before Commit.
    const bool written = format == MovieFormat::kGif
                             ? Copy(from, file->WritingPath(), error)
                             : Encode(from, file->WritingPath(), format, fps, error);
    if (!written) return false;  // the partial file goes with `file`
    return file->Commit(error);
}

}  // namespace common
