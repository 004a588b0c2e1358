#include "canvas/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

namespace common {

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

// The screen resolution a picture file names (100 dots an inch): what Qt's image writer wrote
// when it made the programs' pictures, so the files stay byte for byte what they were.
constexpr png_uint_32 kDotsPerMetre = 3937;

}  // namespace

std::string EncodePng(const Canvas& canvas) {
    const int width = canvas.Width();
    const int height = canvas.Height();
    if (width <= 0 || height <= 0) return {};
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return {};
    png_infop info = png_create_info_struct(png);
    // libpng reports a failure (no memory) by a jump back here.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, AppendBytes, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_set_pHYs(png, info, kDotsPerMetre, kDotsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // The canvas keeps its pixels as 0xFFRRGGBB words; a row of the file is R, G, B bytes.
    const std::uint32_t* pixels = canvas.Bits();
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* line = pixels + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<png_byte>(line[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(line[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(line[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

}  // namespace common
