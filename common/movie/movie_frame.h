#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "movie/movie_format.h"

namespace common {

/// The longest side of a movie's frame unless --movie-size says otherwise: a size players and
/// presentation software take (H.264 level 5 for a square frame; a 1080p screen shows it whole at
/// about half its size).
inline constexpr int kDefaultMovieSide = 1920;
/// What --movie-size allows.
inline constexpr int kSmallestMovieSide = 64;
inline constexpr int kLargestMovieSide = 4096;
/// The caption's font grows by one step for every this many pixels of the frame's width (frame
/// pixels, after the encoder's own scaling), so that its text keeps its size relative to the
/// frame: 1 for a 400-pixel GIF, 2 for the 800-pixel H.264 frame of the same picture.
inline constexpr int kCaptionWidthPerScale = 400;

/// How one movie's frames are made of the run's picture and the caption strip under it.
///
/// The rule, in order (the first that fits `maxSide` on the frame's longer side is taken):
///  1. H.264 and VP9: the picture as it is, each pixel encoded as a 2 x 2 block (so that 4:2:0's
///     one colour per block is the pixel's own; MovieEncoder::kPlanarScale);
///  2. the picture as it is, a pixel a pixel (H.264 and VP9 need even sides: along an odd side
///     one row or column of the picture is shown twice);
///  3. the picture sampled down to the largest size that fits, keeping its shape: each frame pixel
///     is the picture pixel under its centre, never a blend, so the colours stay the picture's
///     own (a GIF keeps its exact palette) and every cell at least as wide as the sampling step
///     (picture side / frame side) stays in the frame; in a world of one pixel a cell the cells
///     shown are spread evenly (2000 cells on 1920 pixels: 24 of every 25).
/// The caption is drawn at the frame's own resolution, its font scaled with the frame's width
/// (kCaptionWidthPerScale), so it does not shrink with a large world.
struct MovieFrame {
    /// The picture as it stands in the frame (sampled when it differs from the picture's size).
    int pictureWidth = 0;
    int pictureHeight = 0;
    /// The caption's font scale (CaptionStrip's), 0 without a caption.
    int captionScale = 0;
    /// The rows under the picture: the caption strip and, where a side must be even, one more
    /// row of its paper.
    int captionHeight = 0;
    /// The frames handed to MovieWriter: the picture over the caption.
    int width = 0;
    int height = 0;
    /// How many times wider and taller the encoded frame is (1, or 2 for H.264 and VP9).
    int encoderScale = 1;

    int EncodedWidth() const { return width * encoderScale; }
    int EncodedHeight() const { return height * encoderScale; }
};

/// The caption strip's height at `width` pixels and font `scale`.
using CaptionHeight = std::function<int(int width, int scale)>;

/// The frame of a movie in `format` of a `width` x `height` picture, its longer side (encoded)
/// at most `maxSide` pixels, with a caption strip of the height `caption` gives (none when
/// empty). Nothing when no frame fits: the caption alone needs more than `maxSide`.
std::optional<MovieFrame> PlanMovieFrame(MovieFormat format, int width, int height, int maxSide,
                                         const CaptionHeight& caption = {});

/// Samples the `width` x `height` picture at `pixels` (`stride` pixels a row) into `toWidth` x
/// `toHeight` pixels at `to` (`toStride` a row): each pixel the picture's pixel under its centre.
void SamplePicture(const std::uint32_t* pixels, int width, int height, int stride,
                   std::uint32_t* to, int toWidth, int toHeight, int toStride);

}  // namespace common
