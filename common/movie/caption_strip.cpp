#include "movie/caption_strip.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace common {

namespace {

constexpr int kGlyphWidth = 5;
/// Rows of a glyph from its top to the baseline (capitals, digits, the letters' ascenders).
constexpr int kGlyphHeight = 7;
/// Rows under the baseline that g, j, p, q, y and ',' reach into.
constexpr int kDescent = 2;
constexpr int kGlyphRows = kGlyphHeight + kDescent;
static_assert(kGlyphRows < CaptionStrip::kLineHeight, "a descender keeps clear of the next line");
constexpr int kMargin = 3;
constexpr std::uint32_t kPaper = 0xFFFFFFFFu;
constexpr std::uint32_t kInk = 0xFF000000u;

struct Glyph {
    char character;
    std::array<std::string_view, kGlyphRows> rows;  // rows not given are paper
};

// The font, one row of five pixels a string ('#' ink, '.' paper), the baseline under the seventh
// row. Upper-case letters are drawn as lower-case ones; any character without a glyph as '?'.
constexpr std::array<Glyph, 53> kFont{{
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'b', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}},
    {'g', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'j', {"...#.", ".....", "..##.", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'p', {".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},
    {'q', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", "....#"}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s', {".....", ".....", ".###.", "#....", ".###.", "....#", "####."}},
    {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    {'y', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#", "....#", ".###."}},
    {'z', {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {',', {".....", ".....", ".....", ".....", ".....", ".##..", "..#..", ".#...", "....."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'/', {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {'"', {".#.#.", ".#.#.", ".....", ".....", ".....", ".....", "....."}},
    {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
    {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
}};

/// Each character's rows as bit masks (bit 4 the leftmost pixel), '?' for the unknown.
struct Bitmaps {
    std::array<std::array<std::uint8_t, kGlyphRows>, 128> rows{};

    Bitmaps() {
        std::array<bool, 128> known{};
        for (const Glyph& glyph : kFont) {
            auto& bits = rows[static_cast<unsigned char>(glyph.character)];
            for (int y = 0; y < kGlyphRows; ++y) {
                const std::string_view row = glyph.rows[static_cast<std::size_t>(y)];
                std::uint8_t mask = 0;
                for (int x = 0; x < kGlyphWidth && x < static_cast<int>(row.size()); ++x)
                    if (row[static_cast<std::size_t>(x)] == '#')
                        mask |= static_cast<std::uint8_t>(1u << (kGlyphWidth - 1 - x));
                bits[static_cast<std::size_t>(y)] = mask;
            }
            known[static_cast<unsigned char>(glyph.character)] = true;
        }
        for (int c = 'A'; c <= 'Z'; ++c) {
            rows[static_cast<std::size_t>(c)] = rows[static_cast<std::size_t>(c - 'A' + 'a')];
            known[static_cast<std::size_t>(c)] = true;
        }
        for (std::size_t c = 0; c < rows.size(); ++c)
            if (!known[c]) rows[c] = rows['?'];
    }

    const std::array<std::uint8_t, kGlyphRows>& Of(char character) const {
        const auto code = static_cast<unsigned char>(character);
        return rows[code < rows.size() ? code : static_cast<unsigned char>('?')];
    }
};

const Bitmaps& Font() {
    // Built on the first call and kept; the language guarantees a single initialisation even when
    // several threads call at once.
    static const Bitmaps font;
    return font;
}

/// Draws `text` with its top-left corner at (x, y), each font pixel a `scale` x `scale` block,
/// clipped to `width` x `height`.
void DrawText(std::uint32_t* pixels, int stride, int width, int height, int x, int y, int scale,
              std::string_view text) {
    for (const char character : text) {
        const auto& rows = Font().Of(character);
        for (int row = 0; row < kGlyphRows * scale; ++row) {
            if (y + row < 0 || y + row >= height) continue;
            const std::uint8_t bits = rows[static_cast<std::size_t>(row / scale)];
            if (bits == 0) continue;
            std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(y + row) * stride;
            for (int column = 0; column < kGlyphWidth * scale; ++column) {
                const bool ink = (bits >> (kGlyphWidth - 1 - column / scale)) & 1u;
                if (ink && x + column >= 0 && x + column < width) line[x + column] = kInk;
            }
        }
        x += CaptionStrip::kAdvance * scale;
        if (x >= width) return;
    }
}

}  // namespace

CaptionStrip::CaptionStrip(int width, std::string_view program, std::string_view parameters,
                           int scale)
    : width_(std::max(width, 0)), scale_(std::max(scale, 1)), program_(program) {
    const auto perLine = static_cast<std::size_t>(
        std::max(1, (width_ - 2 * kMargin * scale_ + scale_) / (kAdvance * scale_)));
    // The progress ("round 1234567") follows the program's name where both fit on a line with
    // room for a long run, and takes a line of its own where they do not.
    constexpr std::size_t kProgressRoom = 16;
    progressApart_ = program_.size() + 2 + kProgressRoom > perLine;
    // Items kept whole where they fit; an item longer than a line is cut across lines.
    std::string line;
    std::size_t at = 0;
    while (at < parameters.size()) {
        std::size_t end = parameters.find("  ", at);
        if (end == std::string_view::npos) end = parameters.size();
        std::string_view item = parameters.substr(at, end - at);
        at = end == parameters.size() ? end : end + 2;
        if (item.empty()) continue;
        if (!line.empty() && line.size() + 2 + item.size() > perLine) {
            lines_.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += "  ";
        while (line.size() + item.size() > perLine) {
            const std::size_t room = perLine - line.size();
            line.append(item.substr(0, room));
            item.remove_prefix(room);
            lines_.push_back(line);
            line.clear();
        }
        line.append(item);
    }
    if (!line.empty()) lines_.push_back(line);
}

int CaptionStrip::Height() const {
    // The margin under the last line is taken from its baseline; its descenders reach into it.
    const int lines = static_cast<int>(lines_.size()) + (progressApart_ ? 2 : 1);
    return scale_ * (2 * kMargin + lines * kLineHeight - (kLineHeight - kGlyphHeight));
}

void CaptionStrip::Draw(std::uint32_t* pixels, int stride, std::string_view progress) const {
    const int height = Height();
    for (int y = 0; y < height; ++y)
        std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * stride, width_, kPaper);
    const int margin = kMargin * scale_;
    const int lineHeight = kLineHeight * scale_;
    int y = margin;
    if (progressApart_) {
        DrawText(pixels, stride, width_, height, margin, y, scale_, program_);
        y += lineHeight;
        DrawText(pixels, stride, width_, height, margin, y, scale_, progress);
    } else {
        std::string first = program_;
        first.append("  ").append(progress);
        DrawText(pixels, stride, width_, height, margin, y, scale_, first);
    }
    y += lineHeight;
    for (const std::string& line : lines_) {
        DrawText(pixels, stride, width_, height, margin, y, scale_, line);
        y += lineHeight;
    }
}

}  // namespace common
