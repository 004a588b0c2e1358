#pragma once

#include "canvas/colour.h"

#include <array>
#include <cstdint>
#include <vector>

namespace common {

/// A rectangle of pixels: columns left..left + width - 1, rows top..top + height - 1.
struct PixelRect {
    int left = 0, top = 0, width = 0, height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// A retained pixel image that a world view draws on, with a current pen colour (outlines and
/// lines) and brush colour (fills), as the simulations' drawing rules use them.
///
/// Origin at the top-left corner, x to the right, y downwards. A rectangle or an ellipse from
/// (x1, y1) to (x2, y2) lies in the pixels x1..x2 - 1, y1..y2 - 1; a box with x2 <= x1 or
/// y2 <= y1 draws nothing. A line covers its first point and stops before its end point. All
/// drawing is clipped to the image. Drawing allocates nothing.
///
/// The window shows the image by wrapping `Bits()` (no copy) and repaints only the area that
/// `TakeDamage()` reports, so drawing never waits for the screen.
class Canvas {
  public:
    /// A black image of width x height pixels (negative sizes count as 0).
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Resizes the image, keeping the pixels that old and new size share; new pixels are black.
    void SetSize(int width, int height);

    void SetPen(Colour colour) { pen_ = colour; }
    void SetBrush(Colour colour) { brush_ = colour; }
    /// The pen starts black.
    Colour Pen() const { return pen_; }
    /// The brush starts white.
    Colour Brush() const { return brush_; }

    /// Pixels x1..x2 - 1, y1..y2 - 1: the outermost ones in the pen colour, the inside in the
    /// brush colour.
    void Rectangle(int x1, int y1, int x2, int y2);
    /// The pixels whose centres lie inside the ellipse inscribed in the rectangle's pixel box,
    /// together with the box's middle row(s) and column(s), so the shape touches all four sides
    /// of the box. Its outline (pixels with a left, right, upper or lower neighbour outside the
    /// shape) in the pen colour, the rest in the brush colour.
    void Ellipse(int x1, int y1, int x2, int y2);
    /// Moves the pen position without drawing.
    void MoveTo(int x, int y);
    /// Draws a one-pixel line in the pen colour from the pen position up to, not including,
    /// (x, y), and moves the pen position there.
    void LineTo(int x, int y);
    /// Paints the whole image in the brush colour.
    void Fill();

    /// The colour of a pixel inside the image.
    Colour Pixel(int x, int y) const;
    /// The pixels row by row, each 0xFFRRGGBB (the layout of QImage::Format_RGB32).
    const std::uint32_t* Bits() const { return pixels_.data(); }

    /// The bounding box of the pixels drawn on since the last call (empty when none), and starts
    /// collecting afresh.
    PixelRect TakeDamage();

  private:
    /// Paints pixels x1..x2 of row y (inclusive; clipped to the row) in `colour`; the caller
    /// keeps the damage.
    void Span(int y, long long x1, long long x2, std::uint32_t colour);
    void Plot(int x, int y, std::uint32_t colour);
    void Damage(int x1, int y1, int x2, int y2);

    /// Ellipses whose box is no wider and no taller than this are copied in from sprites.
    static constexpr int kSpriteSide = 16;
    /// The remembered ellipse (at most kSpriteSide a side) painted in one pen and brush.
    struct Sprite {
        std::uint32_t pen = 0, brush = 0;
        bool painted = false;  // false: not painted for the remembered ellipse
        std::array<std::uint32_t, kSpriteSide * kSpriteSide> pixels{};  // rows of kSpriteSide
    };
    /// The remembered ellipse painted in `pen` and `brush`, painted now when no sprite holds it.
    const Sprite& SpriteOf(std::uint32_t pen, std::uint32_t brush);
    /// The sprite's shape with its box's top-left pixel at (x1, y1): each of the box's rows
    /// firstRow..lastRow (those inside the image) with its run of the shape, clipped to the
    /// image, copied in.
    void DrawSprite(const Sprite& sprite, int x1, int y1, int firstRow, int lastRow);
    /// DrawSprite for a box wholly inside the image.
    void DrawWholeSprite(const Sprite& sprite, int x1, int y1);

    /// Ellipses whose box is no wider and no taller than this keep their row table.
    static constexpr int kRememberedEllipseSide = 64;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    Colour pen_ = colours::kBlack;
    Colour brush_ = colours::kWhite;
    int penX_ = 0;
    int penY_ = 0;
    // Damaged pixels since the last TakeDamage(): x damageLeft_..damageRight_, y likewise,
    // inclusive; empty while damageRight_ < damageLeft_.
    int damageLeft_ = 0, damageTop_ = 0, damageRight_ = -1, damageBottom_ = -1;
    // The first pixel of each row -1..height of the last small ellipse box drawn (rows outside
    // the box: width), so that discs of one size are measured once.
    std::array<std::int32_t, kRememberedEllipseSide + 2> rememberedFirsts_{};
    long long rememberedWidth_ = 0, rememberedHeight_ = 0;
    // Sprites of the remembered ellipse in the last few pen and brush pairs (a walker's disc
    // in either crowd's colours and erased in the ground), replaced in turn.
    std::array<Sprite, 4> sprites_{};
    std::size_t nextSprite_ = 0;
};

}  // namespace common
