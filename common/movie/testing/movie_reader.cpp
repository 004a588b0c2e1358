/*
 * Decodes a movie file into memory with FFmpeg and measures how close two pictures are. ReadMovie
 * opens the file, picks a video stream and sends its packets to the decoder; after each accepted
 * packet DrainDecoder takes out the frames that are ready, and Keep appends each to the result as
 * 32-bit pixels. The FFmpeg objects belong to one Reading, so an early return frees them too.
 * Failures are told in the result's error text, and frames decoded before one stay in the result.
 * Shrink and Psnr work on plain pixel vectors and need no FFmpeg state.
 */
#include "movie/testing/movie_reader.h"

#include <array>
#include <cmath>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace common::testing {

namespace {

std::string AvError(int code) {
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    return text.data();
}

/// FFmpeg's objects of one reading, freed together.
struct Reading {
    // All start null because ReadMovie can return before the later ones are made, and FFmpeg's
    // free functions accept null.
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;

    ~Reading() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }
};

/// Appends the decoded frame as 0xFFRRGGBB pixels.
void Keep(Reading& reading, DecodedMovie& movie) {
    const AVFrame& frame = *reading.frame;
    // Reuses the scaler while frame size and pixel format stay the same. Source and target sizes
    // are equal, so only the pixel format is converted.
    reading.scaler = sws_getCachedContext(
        reading.scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
        frame.width, frame.height, AV_PIX_FMT_BGRA,
        SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(frame.width) * frame.height);
    // BGRA names the bytes in memory order; read as a little-endian integer they are 0xAARRGGBB.
    auto* bytes = reinterpret_cast<std::uint8_t*>(pixels.data());
    const int stride = frame.width * 4;
    sws_scale(reading.scaler, frame.data, frame.linesize, 0, frame.height, &bytes, &stride);
    // Forces every pixel opaque, so that whole 32-bit values can be compared.
    for (std::uint32_t& pixel : pixels) pixel |= 0xFF000000u;
    movie.frames.push_back(std::move(pixels));
}

bool DrainDecoder(Reading& reading, DecodedMovie& movie) {
    for (;;) {
        const int status = avcodec_receive_frame(reading.decoder, reading.frame);
        // Both are ordinary ends: the decoder wants another packet, or it has been flushed and is
        // empty.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
        if (status < 0) {
            movie.error = AvError(status);
            return false;
        }
        Keep(reading, movie);
        av_frame_unref(reading.frame);
    }
}

}  // namespace

DecodedMovie ReadMovie(const std::string& path) {
    DecodedMovie movie;
    Reading reading;
    // The "file:" prefix keeps a path with a colon in it from being read as a protocol name.
    int status = avformat_open_input(&reading.format, ("file:" + path).c_str(), nullptr, nullptr);
    if (status < 0) {
        movie.error = AvError(status);
        return movie;
    }
    status = avformat_find_stream_info(reading.format, nullptr);
    if (status < 0) {
        movie.error = AvError(status);
        return movie;
    }
    const int index = av_find_best_stream(reading.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        movie.error = "no video stream";
        return movie;
    }
    const AVStream& stream = *reading.format->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    movie.codec = avcodec_get_name(stream.codecpar->codec_id);
    movie.width = stream.codecpar->width;
    movie.height = stream.codecpar->height;
    // The average rate is preferred; a zero numerator means it is unknown.
    const AVRational rate =
        stream.avg_frame_rate.num != 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    movie.fps = rate.den != 0 ? av_q2d(rate) : 0;
    // A null codec is allowed here, so it is checked below, before the calls that need it.
    reading.decoder = avcodec_alloc_context3(codec);
    reading.frame = av_frame_alloc();
    reading.packet = av_packet_alloc();
    if (codec == nullptr || reading.decoder == nullptr ||
        avcodec_parameters_to_context(reading.decoder, stream.codecpar) < 0 ||
        avcodec_open2(reading.decoder, codec, nullptr) < 0) {
        movie.error = "no decoder for " + movie.codec;
        return movie;
    }
    while ((status = av_read_frame(reading.format, reading.packet)) >= 0) {
        if (reading.packet->stream_index == index &&
            avcodec_send_packet(reading.decoder, reading.packet) >= 0) {
            if (!DrainDecoder(reading, movie)) return movie;
        }
        av_packet_unref(reading.packet);
    }
    // A null packet ends the input, so the decoder releases the frames it still holds back;
    // without it the last ones could be missing.
    avcodec_send_packet(reading.decoder, nullptr);
    DrainDecoder(reading, movie);
    return movie;
}

std::vector<std::uint32_t> Shrink(const std::vector<std::uint32_t>& frame, int width, int height,
                                  int scale) {
    // Division drops an incomplete block at the edge: 127 pixels at scale 2 give 63. The scale
    // must be at least 1.
    const int shrunkWidth = width / scale;
    const int shrunkHeight = height / scale;
    std::vector<std::uint32_t> shrunk;
    shrunk.reserve(static_cast<std::size_t>(shrunkWidth) * shrunkHeight);
    for (int y = 0; y < shrunkHeight; ++y) {
        for (int x = 0; x < shrunkWidth; ++x) {
            std::uint32_t pixel = 0xFF000000u;
            for (const int shift : {16, 8, 0}) {
                int sum = 0;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        sum += static_cast<int>((frame[static_cast<std::size_t>(
                                                     (y * scale + dy) * width + x * scale + dx)] >>
                                                 shift) &
                                                0xFFu);
                const int count = scale * scale;
                // Adding half the count rounds to nearest: four samples with sum 10 give (10 + 2)
                // / 4 = 3, not 2.
                pixel |= static_cast<std::uint32_t>((sum + count / 2) / count) << shift;
            }
            shrunk.push_back(pixel);
        }
    }
    return shrunk;
}

double Psnr(const std::vector<std::uint32_t>& original, const std::vector<std::uint32_t>& decoded) {
    // 0 is also the score of the worst match, black against white, so pictures that cannot be
    // compared fail any positive limit.
    if (original.size() != decoded.size() || original.empty()) return 0;
    double squares = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        for (const int shift : {16, 8, 0}) {
            const int difference = static_cast<int>((original[i] >> shift) & 0xFFu) -
                                   static_cast<int>((decoded[i] >> shift) & 0xFFu);
            squares += difference * difference;
        }
    }
    if (squares == 0) return std::numeric_limits<double>::infinity();
    const double mean = squares / (3.0 * static_cast<double>(original.size()));
    // A mean squared error of 1 gives about 48.1 dB.
    return 10.0 * std::log10(255.0 * 255.0 / mean);
}

}  // namespace common::testing
