#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

/// The strip of text a movie can show under its picture: the program's name and how far the
/// run has come on the first line ("normgrid  round 12"; on two lines in a narrow strip), the
/// chosen parameters on the lines below, wrapped to the picture's width. Drawn in black on white
/// with a small built-in font of 5 x 7 pixels above the baseline and 2 below it for the
/// descenders of g, j, p, q and y (letters in lower case, digits and the usual signs), each font
/// pixel a block of `scale` x `scale` pixels, so that the text keeps a readable size in a large
/// frame.
class CaptionStrip {
  public:
    /// Pixels from one character to the next, and from one line to the next, at scale 1.
    static constexpr int kAdvance = 6;
    static constexpr int kLineHeight = 10;

    /// A strip `width` pixels wide for `program`'s movie of a run with `parameters` (items
    /// separated by two blanks, kept whole on a line where they fit), its font `scale` times
    /// the size of the built-in one.
    CaptionStrip(int width, std::string_view program, std::string_view parameters, int scale = 1);

    int Width() const { return width_; }
    int Scale() const { return scale_; }
    int Height() const;
    /// Draws the strip, its first line ending with `progress`, onto the rows from `pixels` on
    /// (0xFFRRGGBB, `stride` pixels a row; Width() x Height() pixels are written).
    void Draw(std::uint32_t* pixels, int stride, std::string_view progress) const;

  private:
    int width_;
    int scale_;
    std::string program_;
    bool progressApart_ = false;      // the progress on a line of its own, under the name
    std::vector<std::string> lines_;  // the parameters' lines
};

}  // namespace common
