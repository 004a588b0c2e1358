/*
 * Lays out lines of text and paints them into a buffer of 32-bit pixels. The constructor wraps the
 * parameters once and decides whether the progress gets its own line; Height and Draw both read
 * these two results, so a change to the layout has to be made in both. Draw paints the paper first
 * and then the ink, character by character, from bit masks built out of the font table on first
 * use and shared by all strips. Drawing changes nothing in the strip, so one strip serves for a
 * whole run with a new progress text each time.
 */
#include "movie/caption_strip.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace common {

namespace {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kMargin = 3;
constexpr std::uint32_t kPaper = 0xFFFFFFFFu;
constexpr std::uint32_t kInk = 0xFF000000u;

struct Glyph {
    char character;
    std::array<std::string_view, kGlyphHeight> rows;
};

// The font, one row of five pixels a string ('#' ink, '.' paper). Upper-case letters are drawn
// as lower-case ones; any character without a glyph as '?'.
constexpr std::array<Glyph, 53> kFont{{
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'b', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}},
    {'g', {".....", ".####", "#...#", "#...#", ".####", "....#", ".###."}},
    {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'j', {"...#.", ".....", "..##.", "...#.", "...#.", "#..#.", ".##.."}},
    {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'p', {".....", ".....", "####.", "#...#", "####.", "#....", "#...."}},
    {'q', {".....", ".....", ".##.#", "#..##", ".####", "....#", "....#"}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s', {".....", ".....", ".###.", "#....", ".###.", "....#", "####."}},
    {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    {'y', {".....", ".....", "#...#", "#...#", ".####", "....#", ".###."}},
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
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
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
    std::array<std::array<std::uint8_t, kGlyphHeight>, 128> rows{};

    // The order of the three steps matters: the lower-case glyphs must be in place before the
    // capitals copy them, and the unknown characters are filled last, from the '?' that kFont has
    // to contain. A capital added to kFont would be overwritten by the second step.
    Bitmaps() {
        std::array<bool, 128> known{};
        for (const Glyph& glyph : kFont) {
            auto& bits = rows[static_cast<unsigned char>(glyph.character)];
            for (int y = 0; y < kGlyphHeight; ++y) {
                // The row ".###." becomes binary 01110, that is 14: x = 0 sets bit 4 and x = 4
                // sets bit 0.
                std::uint8_t mask = 0;
                for (int x = 0; x < kGlyphWidth; ++x)
                    if (glyph.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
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

    const std::array<std::uint8_t, kGlyphHeight>& Of(char character) const {
        // char may be signed, so the code is taken as unsigned before it is used as an index.
        // Codes from 128 up are drawn as '?', which makes a two-byte UTF-8 letter two question
        // marks.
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

/// Draws `text` with its top-left corner at (x, y), clipped to `width` x `height`.
void DrawText(std::uint32_t* pixels, int stride, int width, int height, int x, int y,
              std::string_view text) {
    for (const char character : text) {
        const auto& rows = Font().Of(character);
        for (int row = 0; row < kGlyphHeight; ++row) {
            if (y + row < 0 || y + row >= height) continue;
            // The row offset is computed in ptrdiff_t, so a large picture does not overflow int.
            std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(y + row) * stride;
            for (int column = 0; column < kGlyphWidth; ++column) {
                const bool ink =
                    (rows[static_cast<std::size_t>(row)] >> (kGlyphWidth - 1 - column)) & 1u;
                // Only ink is written, so the background must have been painted before. Both sides
                // are tested for each pixel, so a glyph that straddles an edge is cut, not
                // dropped.
                if (ink && x + column >= 0 && x + column < width) line[x + column] = kInk;
            }
        }
        x += CaptionStrip::kAdvance;
        // x only grows, so nothing after this character could be visible.
        if (x >= width) return;
    }
}

}  // namespace

// A negative width counts as 0. The body uses width_, already clamped, and not the parameter.
CaptionStrip::CaptionStrip(int width, std::string_view program, std::string_view parameters)
    : width_(std::max(width, 0)), program_(program) {
    // The last character needs no gap after it, hence the + 1: n characters take 6n - 1 pixels. A
    // width of 100 leaves 94 between the margins and gives 95 / 6 = 15 characters, 89 pixels. The
    // minimum of 1 keeps the cutting loop below moving; with 0 it would never end.
    const auto perLine =
        static_cast<std::size_t>(std::max(1, (width_ - 2 * kMargin + 1) / kAdvance));
    // The progress ("round 1234567") follows the program's name where both fit on a line with
    // room for a long run, and takes a line of its own where they do not.
    constexpr std::size_t kProgressRoom = 16;
    // The 2 stands for the blanks Draw puts between name and progress. A name of 8 characters
    // needs 26, so it shares its line at a width of 200 (32 characters) but not at 100 (15).
    progressApart_ = program_.size() + 2 + kProgressRoom > perLine;
    // Items kept whole where they fit; an item longer than a line is cut across lines.
    std::string line;
    std::size_t at = 0;
    while (at < parameters.size()) {
        std::size_t end = parameters.find("  ", at);
        if (end == std::string_view::npos) end = parameters.size();
        std::string_view item = parameters.substr(at, end - at);
        // Steps over the two blanks of the separator. Four blanks in a row yield an empty item,
        // skipped below; with three, the next item starts with a blank.
        at = end == parameters.size() ? end : end + 2;
        if (item.empty()) continue;
        if (!line.empty() && line.size() + 2 + item.size() > perLine) {
            lines_.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += "  ";
        // Entered only with an empty line, since an item that does not fit beside others has just
        // been moved to a new one. With 15 characters a line, an item of 34 gives two full lines
        // and leaves 4 characters in `line`, where the next item may still join them.
        while (line.size() + item.size() > perLine) {
            const std::size_t room = perLine - line.size();
            line.append(item.substr(0, room));
            item.remove_prefix(room);
            lines_.push_back(line);
            line.clear();
        }
        line.append(item);
    }
    // The loop stores a line only when the next text does not fit, so the last one is still
    // pending here. Empty parameters give no lines at all.
    if (!line.empty()) lines_.push_back(line);
}

int CaptionStrip::Height() const {
    // Must count the same lines as Draw paints: one or two for name and progress, then the
    // parameters'.
    const int lines = static_cast<int>(lines_.size()) + (progressApart_ ? 2 : 1);
    // The gap under the last line is taken off, so both margins look alike: three lines give 6 +
    // 30 - 3 = 33 pixels.
    return 2 * kMargin + lines * kLineHeight - (kLineHeight - kGlyphHeight);
}

void CaptionStrip::Draw(std::uint32_t* pixels, int stride, std::string_view progress) const {
    const int height = Height();
    // Clears what an earlier call left, as DrawText sets ink only. Just width_ pixels of each row
    // are filled; the rest of a wider stride stays untouched.
    for (int y = 0; y < height; ++y)
        std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * stride, width_, kPaper);
    int y = kMargin;
    if (progressApart_) {
        DrawText(pixels, stride, width_, height, kMargin, y, program_);
        y += kLineHeight;
        DrawText(pixels, stride, width_, height, kMargin, y, progress);
    } else {
        // A progress text too long for the line is clipped at the right edge, never wrapped, so
        // the height stays fixed.
        std::string first = program_;
        first.append("  ").append(progress);
        DrawText(pixels, stride, width_, height, kMargin, y, first);
    }
    y += kLineHeight;
    for (const std::string& line : lines_) {
        DrawText(pixels, stride, width_, height, kMargin, y, line);
        y += kLineHeight;
    }
}

}  // namespace common
