#include "movie/module/ffmpeg_codecs.h"

#include <vector>

#include "movie/module/av_error.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace common {

/// FFmpeg's objects of one reading, freed together, and the pixels of the frame handed on.
struct FfmpegDecoder::Reading {
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    std::vector<std::uint32_t> pixels;

    ~Reading() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }
};

FfmpegDecoder::FfmpegDecoder() : reading_(std::make_unique<Reading>()) {}

FfmpegDecoder::~FfmpegDecoder() = default;

MovieOpened FfmpegDecoder::Open(const std::string& path, MovieStream& told, std::string& error) {
    QuietFfmpegLog();
    ForgetFfmpegLog();
    Reading& reading = *reading_;
    int status = avformat_open_input(&reading.format, ("file:" + path).c_str(), nullptr, nullptr);
    if (status >= 0) status = avformat_find_stream_info(reading.format, nullptr);
    if (status < 0) {
        error = AvError(status);
        return MovieOpened::kUnreadable;
    }
    stream_ = av_find_best_stream(reading.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream_ < 0) {
        error = "no video stream";
        return MovieOpened::kNoVideo;
    }
    const AVStream& stream = *reading.format->streams[stream_];
    told.codec = avcodec_get_name(stream.codecpar->codec_id);
    told.width = stream.codecpar->width;
    told.height = stream.codecpar->height;
    const AVRational rate =
        stream.avg_frame_rate.num != 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    told.fps = rate.den != 0 ? av_q2d(rate) : 0;
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    reading.decoder = avcodec_alloc_context3(codec);
    reading.frame = av_frame_alloc();
    reading.packet = av_packet_alloc();
    if (codec == nullptr || reading.decoder == nullptr || reading.frame == nullptr ||
        reading.packet == nullptr ||
        avcodec_parameters_to_context(reading.decoder, stream.codecpar) < 0 ||
        avcodec_open2(reading.decoder, codec, nullptr) < 0) {
        error = "no decoder for " + told.codec;
        return MovieOpened::kNoDecoder;
    }
    return MovieOpened::kOk;
}

bool FfmpegDecoder::Read(const MovieFrameSink& sink, std::string& error) {
    Reading& reading = *reading_;
    while (av_read_frame(reading.format, reading.packet) >= 0) {
        bool ok = true;
        if (reading.packet->stream_index == stream_ &&
            avcodec_send_packet(reading.decoder, reading.packet) >= 0)
            ok = DrainDecoder(sink, error);
        av_packet_unref(reading.packet);
        if (!ok) return false;
    }
    avcodec_send_packet(reading.decoder, nullptr);  // the end: the decoder gives what it holds
    return DrainDecoder(sink, error);
}

/// Hands on the frames the decoder has ready.
bool FfmpegDecoder::DrainDecoder(const MovieFrameSink& sink, std::string& error) {
    Reading& reading = *reading_;
    for (;;) {
        const int status = avcodec_receive_frame(reading.decoder, reading.frame);
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
        if (status < 0) {
            error = AvError(status);
            return false;
        }
        const AVFrame& frame = *reading.frame;
        const int width = frame.width;
        const int height = frame.height;
        reading.scaler = sws_getCachedContext(
            reading.scaler, width, height, static_cast<AVPixelFormat>(frame.format), width, height,
            AV_PIX_FMT_BGRA, SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr,
            nullptr);
        reading.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        auto* bytes = reinterpret_cast<std::uint8_t*>(reading.pixels.data());
        const int stride = width * 4;
        sws_scale(reading.scaler, frame.data, frame.linesize, 0, height, &bytes, &stride);
        for (std::uint32_t& pixel : reading.pixels) pixel |= 0xFF000000u;
        // The frame is released before the sink runs: from here on only `pixels`, `width` and
        // `height` describe it.
        av_frame_unref(reading.frame);
        if (!sink(reading.pixels.data(), width, height, error)) return false;
    }
}

}  // namespace common
