#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

/// The strip of text a movie can show under its picture: the program's name and how far the
/// run has come on the first line ("normgrid  round 12"; on two lines in a narrow strip), the
/// chosen parameters on the lines below, wrapped to the picture's width. Drawn in black on white
/// with a small built-in font of 5 x 7 pixels (letters in lower case, digits and the usual signs).
class CaptionStrip {
  public:
    /// Pixels from one character to the next, and from one line to the next.
    static constexpr int kAdvance = 6;
    static constexpr int kLineHeight = 10;

    /// A strip `width` pixels wide for `program`'s movie of a run with `parameters` (items
    /// separated by two blanks, kept whole on a line where they fit).
    CaptionStrip(int width, std::string_view program, std::string_view parameters);

    int Width() const { return width_; }
    int Height() const;
    /// Draws the strip, its first line ending with `progress`, onto the rows from `pixels` on
    /// (0xFFRRGGBB, `stride` pixels a row; Width() x Height() pixels are written).
    void Draw(std::uint32_t* pixels, int stride, std::string_view progress) const;

  private:
    int width_;
    std::string program_;
    bool progressApart_ = false;      // the progress on a line of its own, under the name
    std::vector<std::string> lines_;  // the parameters' lines
};

}  // namespace common
