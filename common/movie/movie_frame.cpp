#include "movie/movie_frame.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace common {

namespace {

/// The frame with the picture at `pictureWidth` x `pictureHeight` and `encoderScale`, or
/// nothing when it is larger than `maxSide`.
std::optional<MovieFrame> Frame(bool planar, int pictureWidth, int pictureHeight, int encoderScale,
                                int maxSide, const CaptionHeight& caption) {
    MovieFrame frame;
    frame.pictureWidth = pictureWidth;
    frame.pictureHeight = pictureHeight;
    frame.encoderScale = encoderScale;
    frame.width = pictureWidth;
    if (caption) {
        const int steps = std::max(1, pictureWidth * encoderScale / kCaptionWidthPerScale);
        frame.captionScale = std::max(1, steps / encoderScale);
        frame.captionHeight = caption(pictureWidth, frame.captionScale);
    }
    frame.height = pictureHeight + frame.captionHeight;
    // 4:2:0 frames have even sides; doubled ones always do.
    if (planar && encoderScale == 1 && frame.height % 2 != 0) {
        if (!caption) return std::nullopt;
        ++frame.captionHeight;
        ++frame.height;
    }
    if (planar && encoderScale == 1 && frame.width % 2 != 0) return std::nullopt;
    if (std::max(frame.EncodedWidth(), frame.EncodedHeight()) > maxSide) return std::nullopt;
    return frame;
}

}  // namespace

std::optional<MovieFrame> PlanMovieFrame(MovieFormat format, int width, int height, int maxSide,
                                         const CaptionHeight& caption) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const bool planar = format != MovieFormat::kGif;
    if (planar) {
        if (auto frame = Frame(planar, width, height, 2, maxSide, caption)) return frame;
        const int even = width + width % 2;
        if (auto frame =
                Frame(planar, even, caption ? height : height + height % 2, 1, maxSide, caption))
            return frame;
    } else if (auto frame = Frame(planar, width, height, 1, maxSide, caption)) {
        return frame;
    }
    // Sampled down: the widest picture that fits, its height in proportion.
    const int step = planar ? 2 : 1;
    int widest = std::min(width, maxSide);
    if (planar) widest -= widest % 2;
    for (int pictureWidth = widest; pictureWidth >= step; pictureWidth -= step) {
        const auto scaled = static_cast<std::int64_t>(height) * pictureWidth;
        int pictureHeight = static_cast<int>((2 * scaled + width) / (2 * width));  // rounded
        if (planar && !caption) pictureHeight += pictureHeight % 2;
        pictureHeight = std::max(pictureHeight, step);
        if (auto frame = Frame(planar, pictureWidth, pictureHeight, 1, maxSide, caption))
            return frame;
    }
    return std::nullopt;
}

void SamplePicture(const std::uint32_t* pixels, int width, int height, int stride,
                   std::uint32_t* to, int toWidth, int toHeight, int toStride) {
    // The picture's column under each frame column's centre, found once.
    std::vector<int> columns(static_cast<std::size_t>(std::max(toWidth, 0)));
    for (int x = 0; x < toWidth; ++x) {
        columns[static_cast<std::size_t>(x)] =
            static_cast<int>((std::int64_t{2} * x + 1) * width / (std::int64_t{2} * toWidth));
    }
    for (int y = 0; y < toHeight; ++y) {
        const int row =
            static_cast<int>((std::int64_t{2} * y + 1) * height / (std::int64_t{2} * toHeight));
        const std::uint32_t* from = pixels + static_cast<std::ptrdiff_t>(row) * stride;
        std::uint32_t* out = to + static_cast<std::ptrdiff_t>(y) * toStride;
        for (int x = 0; x < toWidth; ++x) out[x] = from[columns[static_cast<std::size_t>(x)]];
    }
}

}  // namespace common
