#include "movie/module/ffmpeg_codecs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "movie/module/av_error.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace common {

namespace {

/// The colours a GIF palette holds.
constexpr int kPaletteSize = 256;

/// The encoder and its settings, by format.
struct FormatSettings {
    const char* muxer;
    const char* encoder;  // by name; nullptr: the codec's default encoder
    AVCodecID codec;
    AVPixelFormat pixels;
};

FormatSettings SettingsOf(MovieFormat format) {
    switch (format) {
        case MovieFormat::kMp4:
            return {"mp4", "libx264", AV_CODEC_ID_H264, AV_PIX_FMT_YUV420P};
        case MovieFormat::kWebm:
            return {"webm", "libvpx-vp9", AV_CODEC_ID_VP9, AV_PIX_FMT_YUV420P};
        case MovieFormat::kGif:
            break;
    }
    return {"gif", nullptr, AV_CODEC_ID_GIF, AV_PIX_FMT_PAL8};
}

}  // namespace

/// FFmpeg's objects for one movie, freed together.
struct FfmpegEncoder::Codec {
    AVFormatContext* format = nullptr;
    AVCodecContext* context = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    bool headerWritten = false;
    // FFmpeg's GIF muxer keeps the last packet it was given until its trailer is written, and
    // freeing the context alone does not free it: a GIF given up half-way still gets its trailer
    // (into the temporary file, which is removed). The other formats are freed whole, and their
    // trailer can be costly (MP4's faststart rewrites the file).
    bool trailerWhenAbandoned = false;
    // GIF: the palette so far (0xFFRRGGBB, as the frame's palette plane wants it), and a small
    // open-addressed table from colour to palette index (-1: empty).
    std::vector<std::uint32_t> palette;
    std::array<std::uint32_t, 1024> keys{};
    std::array<std::int16_t, 1024> indices{};

    ~Codec() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&context);
        if (format != nullptr) {
            if (headerWritten && trailerWhenAbandoned) av_write_trailer(format);
            if (format->pb != nullptr) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

FfmpegEncoder::FfmpegEncoder(MovieFormat format, int width, int height, double fps, int scale)
    : format_(format), width_(width), height_(height), scale_(scale), fps_(fps) {}

FfmpegEncoder::~FfmpegEncoder() = default;

bool FfmpegEncoder::Open(const std::string& path, std::string& error) {
    // The encoders' statistics and messages are no business of a run's output; the failure
    // reaches `error`, with FFmpeg's last word on it.
    QuietFfmpegLog();
    ForgetFfmpegLog();
    codec_ = std::make_unique<Codec>();
    Codec& c = *codec_;
    const FormatSettings settings = SettingsOf(format_);
    const bool planar = settings.pixels == AV_PIX_FMT_YUV420P;
    if (width_ <= 0 || height_ <= 0) {
        error = "the picture is empty";
        return false;
    }
    if (planar ? scale_ != 1 && scale_ != kMoviePlanarScale : scale_ != 1) {
        error = "a frame cannot be encoded " + std::to_string(scale_) + " times its size";
        return false;
    }
    if (planar && ((width_ * scale_) % 2 != 0 || (height_ * scale_) % 2 != 0)) {
        error = "a 4:2:0 frame needs even sides, not " + std::to_string(width_ * scale_) + " x " +
                std::to_string(height_ * scale_);
        return false;
    }
    int status = avformat_alloc_output_context2(&c.format, nullptr, settings.muxer, nullptr);
    if (status < 0) {
        error = "no " + std::string(settings.muxer) + " writer: " + AvError(status);
        return false;
    }
    const AVCodec* encoder = settings.encoder != nullptr
                                 ? avcodec_find_encoder_by_name(settings.encoder)
                                 : avcodec_find_encoder(settings.codec);
    if (encoder == nullptr) encoder = avcodec_find_encoder(settings.codec);
    if (encoder == nullptr) {
        error = std::string("this FFmpeg has no ") + avcodec_get_name(settings.codec) + " encoder";
        return false;
    }
    c.stream = avformat_new_stream(c.format, nullptr);
    c.context = avcodec_alloc_context3(encoder);
    c.frame = av_frame_alloc();
    c.packet = av_packet_alloc();
    if (c.stream == nullptr || c.context == nullptr || c.frame == nullptr || c.packet == nullptr) {
        error = "out of memory";
        return false;
    }
    // 4:2:0 keeps one colour per 2 x 2 block of pixels, which would smear the one-pixel
    // outlines and grid lines of the pictures; each picture pixel becomes such a block (unless
    // the frame would be too large to play), so it keeps its own colour and the sides come out
    // even.
    const int encodedWidth = width_ * scale_;
    const int encodedHeight = height_ * scale_;
    const AVRational rate = av_d2q(fps_, 100000);
    AVCodecContext& context = *c.context;
    context.width = encodedWidth;
    context.height = encodedHeight;
    context.pix_fmt = settings.pixels;
    context.framerate = rate;
    context.time_base = av_inv_q(rate);
    context.sample_aspect_ratio = AVRational{1, 1};
    if (planar) {
        // What libswscale writes: BT.601 in the limited range; said so, players convert back.
        context.color_range = AVCOL_RANGE_MPEG;
        context.colorspace = AVCOL_SPC_SMPTE170M;
        context.color_primaries = AVCOL_PRI_SMPTE170M;
        context.color_trc = AVCOL_TRC_SMPTE170M;
        // A key frame every ten seconds or so, so a player can seek in a long run.
        context.gop_size = std::max(1, static_cast<int>(fps_ * 10));
    }
    if ((c.format->oformat->flags & AVFMT_GLOBALHEADER) != 0)
        context.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (format_ == MovieFormat::kMp4) {
        // Flat colours and sharp edges: tuned for animation, at a quality that keeps them.
        av_dict_set(&options, "preset", "veryfast", 0);
        av_dict_set(&options, "tune", "animation", 0);
        av_dict_set(&options, "crf", "18", 0);
    } else if (format_ == MovieFormat::kWebm) {
        av_dict_set(&options, "deadline", "realtime", 0);
        av_dict_set(&options, "cpu-used", "8", 0);
        av_dict_set(&options, "row-mt", "1", 0);
        av_dict_set(&options, "crf", "20", 0);
        av_dict_set(&options, "b", "0", 0);
    }
    status = avcodec_open2(c.context, encoder, &options);
    av_dict_free(&options);
    if (status < 0) {
        error = "cannot start the " + std::string(encoder->name) + " encoder: " + AvError(status);
        return false;
    }
    status = avcodec_parameters_from_context(c.stream->codecpar, c.context);
    if (status < 0) {
        error = AvError(status);
        return false;
    }
    c.stream->time_base = context.time_base;
    c.stream->avg_frame_rate = rate;
    c.frame->format = settings.pixels;
    c.frame->width = encodedWidth;
    c.frame->height = encodedHeight;
    status = av_frame_get_buffer(c.frame, 0);
    if (status < 0) {
        error = AvError(status);
        return false;
    }
    if (planar) {
        // Point sampling: luma doubled pixel for pixel, chroma taken at the picture's own
        // resolution, which is the 4:2:0 plane's at twice the size (at the picture's own size,
        // a plain conversion).
        c.scaler = sws_getContext(
            width_, height_, AV_PIX_FMT_BGRA, encodedWidth, encodedHeight, AV_PIX_FMT_YUV420P,
            SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
        if (c.scaler == nullptr) {
            error = "cannot convert the picture to 4:2:0";
            return false;
        }
    } else {
        c.indices.fill(-1);
        c.palette.reserve(kPaletteSize);
    }
    // "file:" so that a name with a colon in it is never taken for another protocol. The muxer
    // keeps the name too: an MP4 is read again to move its index to the front.
    const std::string url = "file:" + path;
    c.format->url = av_strdup(url.c_str());
    status = avio_open(&c.format->pb, url.c_str(), AVIO_FLAG_WRITE);
    if (status < 0) {
        error = AvError(status);
        return false;
    }
    AVDictionary* muxing = nullptr;
    if (format_ == MovieFormat::kMp4) av_dict_set(&muxing, "movflags", "+faststart", 0);
    status = avformat_write_header(c.format, &muxing);
    av_dict_free(&muxing);
    if (status < 0) {
        error = AvError(status);
        return false;
    }
    c.headerWritten = true;
    c.trailerWhenAbandoned = format_ == MovieFormat::kGif;
    return true;
}

bool FfmpegEncoder::IndexColours(const std::uint32_t* pixels, int stride, std::string& error) {
    Codec& c = *codec_;
    AVFrame& frame = *c.frame;
    std::uint32_t lastColour = 0;
    std::uint8_t lastIndex = 0;
    bool haveLast = false;
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        std::uint8_t* out = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t colour = row[x] | 0xFF000000u;
            if (!haveLast || colour != lastColour) {
                std::size_t slot = (colour * 2654435761u) >> 22;  // 10 bits
                while (c.indices[slot] >= 0 && c.keys[slot] != colour)
                    slot = (slot + 1) % c.keys.size();
                if (c.indices[slot] < 0) {
                    if (c.palette.size() == kPaletteSize) {
                        error = "the picture has more than 256 colours, more than a GIF holds";
                        return false;
                    }
                    c.keys[slot] = colour;
                    c.indices[slot] = static_cast<std::int16_t>(c.palette.size());
                    c.palette.push_back(colour);
                }
                lastColour = colour;
                lastIndex = static_cast<std::uint8_t>(c.indices[slot]);
                haveLast = true;
            }
            out[x] = lastIndex;
        }
    }
    // Entries not used yet repeat the first colour, so the palette only grows between frames.
    auto* palette = reinterpret_cast<std::uint32_t*>(frame.data[1]);
    for (int i = 0; i < kPaletteSize; ++i)
        palette[i] = i < static_cast<int>(c.palette.size()) ? c.palette[static_cast<std::size_t>(i)]
                                                            : c.palette.front();
    return true;
}

bool FfmpegEncoder::Encode(const std::uint32_t* pixels, int stride, std::string& error) {
    if (!codec_ || !codec_->headerWritten) {
        error = "the movie is not open";
        return false;
    }
    Codec& c = *codec_;
    int status = av_frame_make_writable(c.frame);
    if (status < 0) {
        error = AvError(status);
        return false;
    }
    if (format_ == MovieFormat::kGif) {
        if (!IndexColours(pixels, stride, error)) return false;
    } else {
        // 0xFFRRGGBB words in memory are B, G, R, A bytes on the little-endian machines we build
        // for.
        static_assert(std::endian::native == std::endian::little);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels);
        const int bytesStride = stride * 4;
        sws_scale(c.scaler, &bytes, &bytesStride, 0, height_, c.frame->data, c.frame->linesize);
    }
    c.frame->pts = frames_;
    status = avcodec_send_frame(c.context, c.frame);
    if (status < 0) {
        error = AvError(status);
        return false;
    }
    ++frames_;
    return Drain(false, error);
}

bool FfmpegEncoder::Drain(bool ending, std::string& error) {
    Codec& c = *codec_;
    for (;;) {
        int status = avcodec_receive_packet(c.context, c.packet);
        if (status == AVERROR(EAGAIN) || (ending && status == AVERROR_EOF)) return true;
        if (status < 0) {
            error = AvError(status);
            return false;
        }
        av_packet_rescale_ts(c.packet, c.context->time_base, c.stream->time_base);
        c.packet->stream_index = c.stream->index;
        status = av_interleaved_write_frame(c.format, c.packet);
        // A muxer may take a packet whose bytes its file refused (a full disk): the file keeps
        // the error, which ends the movie now rather than at its end.
        if (status >= 0 && c.format->pb != nullptr && c.format->pb->error < 0)
            status = c.format->pb->error;
        if (status < 0) {
            error = AvError(status);
            return false;
        }
    }
}

bool FfmpegEncoder::Finish(std::string& error) {
    if (!codec_ || !codec_->headerWritten) {
        error = "the movie is not open";
        return false;
    }
    Codec& c = *codec_;
    int status = avcodec_send_frame(c.context, nullptr);
    if (status < 0) {
        error = AvError(status);
        return false;
    }
    if (!Drain(true, error)) return false;
    status = av_write_trailer(c.format);
    c.headerWritten = false;
    if (status < 0) {
        error = AvError(status);
        return false;
    }
    avio_flush(c.format->pb);
    const int written = c.format->pb->error;
    status = avio_closep(&c.format->pb);
    if (written < 0 || status < 0) {
        error = AvError(written < 0 ? written : status);
        return false;
    }
    return true;
}

}  // namespace common
