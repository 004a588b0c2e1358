#pragma once
// For tests: a movie file decoded back into pictures with FFmpeg's own decoders.

#include <cstdint>
#include <string>
#include <vector>

namespace common::testing {

/// What a movie file holds, as a player sees it.
struct DecodedMovie {
    /// Empty when the file was read; otherwise why not.
    std::string error;
    /// The video stream's codec ("h264", "vp9", "gif").
    std::string codec;
    int width = 0;
    int height = 0;
    /// Frames a second, as the stream states it.
    double fps = 0;
    /// Every frame, rows of 0xFFRRGGBB pixels (as common::Canvas keeps them).
    std::vector<std::vector<std::uint32_t>> frames;
};

/// Decodes every frame of the first video stream of `path`.
DecodedMovie ReadMovie(const std::string& path);

/// `frame` (`width` x `height` pixels) made `scale` times smaller, each block of scale x scale
/// pixels its mean: an H.264 or VP9 frame (MovieEncoder::kPlanarScale) back at its picture's size.
std::vector<std::uint32_t> Shrink(const std::vector<std::uint32_t>& frame, int width, int height,
                                  int scale);

/// The peak signal-to-noise ratio of `decoded` against `original` over their red, green and
/// blue samples, in dB (infinity when they are equal).
double Psnr(const std::vector<std::uint32_t>& original, const std::vector<std::uint32_t>& decoded);

}  // namespace common::testing
