#include "movie/testing/movie_reader.h"

#include <cmath>
#include <limits>

#include "movie/movie_decoder.h"

namespace common::testing {

DecodedMovie ReadMovie(const std::string& path) {
    DecodedMovie movie;
    MovieDecoder decoder;
    const MovieDecoder::Opened opened = decoder.Open(path, movie.error);
    movie.codec = decoder.Codec();
    movie.width = decoder.Width();
    movie.height = decoder.Height();
    movie.fps = decoder.Fps();
    if (opened != MovieDecoder::Opened::kOk) return movie;
    decoder.Read(
        [&](const std::uint32_t* pixels, int width, int height, std::string&) {
            movie.frames.emplace_back(pixels, pixels + static_cast<std::size_t>(width) * height);
            return true;
        },
        movie.error);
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
