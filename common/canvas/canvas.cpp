#include "canvas/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace common {

namespace {

constexpr std::uint32_t Pack(Colour colour) {
    return 0xFF000000u | (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) |
           std::uint32_t{colour.blue};
}

constexpr std::uint32_t kPackedBlack = Pack(colours::kBlack);

/// Boxes up to this side are measured in exact 64-bit integers; larger ones (never drawn by the
/// programs) in doubles.
constexpr long long kExactEllipseSide = 1 << 15;
/// Rows of boxes up to this width are found by scanning, wider ones from a square root.
constexpr long long kScannedEllipseWidth = 32;

/// The rows of an ellipse in a box of width x height pixels: which pixels of each row belong to
/// it. A pixel belongs when its centre lies inside the inscribed ellipse, or when it lies in the
/// box's middle row(s) or column(s). Works in doubled box-relative coordinates, where the
/// centre of pixel i lies at 2i + 1 - width from the box's centre, so every test is exact.
class EllipseRows {
  public:
    EllipseRows(long long width, long long height) : width_(width), height_(height) {}

    /// The first pixel of row `row` (0..height - 1) that belongs to the ellipse; the row runs
    /// symmetrically to pixel width - 1 - First(row). Rows outside the box give width (none).
    long long First(long long row) const {
        if (row < 0 || row >= height_) return width_;
        const long long dy = 2 * row + 1 - height_;
        if (std::llabs(dy) <= 1) return 0;
        const long long middle = (width_ - 1) / 2;
        if (width_ <= kScannedEllipseWidth) {
            long long first = 0;
            while (!Inside(first, dy)) ++first;
            return first;
        }
        // Estimate from the real ellipse, then settle the exact pixel.
        const double reach =
            static_cast<double>(width_) *
            std::sqrt(1.0 - (static_cast<double>(dy) * static_cast<double>(dy)) /
                                (static_cast<double>(height_) * static_cast<double>(height_)));
        long long first = std::clamp<long long>(
            static_cast<long long>(std::ceil((static_cast<double>(width_ - 1) - reach) / 2.0)), 0,
            middle);
        while (first > 0 && Inside(first - 1, dy)) --first;
        while (!Inside(first, dy)) ++first;
        return first;
    }

  private:
    bool Inside(long long column, long long dy) const {
        const long long dx = 2 * column + 1 - width_;
        if (std::llabs(dx) <= 1) return true;
        if (width_ <= kExactEllipseSide && height_ <= kExactEllipseSide) {
            return dx * dx * height_ * height_ + dy * dy * width_ * width_ <=
                   width_ * width_ * height_ * height_;
        }
        const double x = static_cast<double>(dx) / static_cast<double>(width_);
        const double y = static_cast<double>(dy) / static_cast<double>(height_);
        return x * x + y * y <= 1.0;
    }

    long long width_;
    long long height_;
};

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kPackedBlack) {}

void Canvas::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    std::vector<std::uint32_t> resized(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kPackedBlack);
    const int keptWidth = std::min(width, width_);
    const int keptHeight = std::min(height, height_);
    for (int y = 0; y < keptHeight; ++y) {
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, keptWidth,
                    resized.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    pixels_.swap(resized);
    width_ = width;
    height_ = height;
    Damage(0, 0, width_ - 1, height_ - 1);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1) return;
    const int left = std::max(x1, 0);
    const int right = std::min(x2 - 1, width_ - 1);
    const int top = std::max(y1, 0);
    const int bottom = std::min(y2 - 1, height_ - 1);
    if (left > right || top > bottom) return;
    const std::uint32_t pen = Pack(pen_);
    const std::uint32_t brush = Pack(brush_);
    const bool leftEdgeShows = x1 >= 0;
    const bool rightEdgeShows = x2 - 1 < width_;
    for (int y = top; y <= bottom; ++y) {
        std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
        if (y == y1 || y == y2 - 1) {
            std::fill(row + left, row + right + 1, pen);
            continue;
        }
        std::fill(row + left, row + right + 1, brush);
        if (leftEdgeShows) row[x1] = pen;
        if (rightEdgeShows) row[x2 - 1] = pen;
    }
    Damage(left, top, right, bottom);
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1) return;
    const long long width = static_cast<long long>(x2) - x1;
    const long long height = static_cast<long long>(y2) - y1;
    if (width == rememberedWidth_ && height == rememberedHeight_ && width <= kSpriteSide &&
        height <= kSpriteSide && x1 >= 0 && y1 >= 0 && x2 <= width_ && y2 <= height_) {
        // A walker's disc, nearly always: the shape of the last one, wholly inside the image.
        DrawWholeSprite(SpriteOf(Pack(pen_), Pack(brush_)), x1, y1);
        Damage(x1, y1, x2 - 1, y2 - 1);
        return;
    }
    const long long firstRow = std::max<long long>(0, -static_cast<long long>(y1));
    const long long lastRow =
        std::min<long long>(height - 1, static_cast<long long>(height_) - 1 - y1);
    if (firstRow > lastRow || x1 >= width_ || x2 <= 0) return;
    const EllipseRows rows(width, height);
    // The programs draw thousands of discs of one size: remember a small shape's rows.
    const bool remembered = width <= kRememberedEllipseSide && height <= kRememberedEllipseSide;
    if (remembered && (width != rememberedWidth_ || height != rememberedHeight_)) {
        for (long long row = -1; row <= height; ++row) {
            rememberedFirsts_[static_cast<std::size_t>(row + 1)] =
                static_cast<std::int32_t>(rows.First(row));
        }
        rememberedWidth_ = width;
        rememberedHeight_ = height;
        for (Sprite& sprite : sprites_) sprite.painted = false;
    }
    const std::uint32_t pen = Pack(pen_);
    const std::uint32_t brush = Pack(brush_);
    if (width <= kSpriteSide && height <= kSpriteSide) {
        // A walker's disc: its rows copied from the shape painted once in these colours.
        DrawSprite(SpriteOf(pen, brush), x1, y1, static_cast<int>(firstRow),
                   static_cast<int>(lastRow));
        return;
    }
    if (remembered && x1 >= 0 && y1 >= 0 && x2 <= width_ && y2 <= height_) {
        // A small shape wholly inside the image (every walker's disc, nearly): the remembered
        // rows written straight in, with no clipping. The same pixels as below.
        const std::int32_t* firsts = rememberedFirsts_.data() + 1;  // rows -1..height
        const int boxWidth = static_cast<int>(width);
        std::uint32_t* line = pixels_.data() + static_cast<std::size_t>(y1) * width_ + x1;
        for (int row = 0; row < static_cast<int>(height); ++row, line += width_) {
            const int first = firsts[row];
            const int last = boxWidth - 1 - first;
            const int insideFirst = std::max({first + 1, firsts[row - 1], firsts[row + 1]});
            const int insideLast = boxWidth - 1 - insideFirst;
            int x = first;
            if (insideFirst <= insideLast) {
                for (; x < insideFirst; ++x) line[x] = pen;
                for (; x <= insideLast; ++x) line[x] = brush;
            }
            for (; x <= last; ++x) line[x] = pen;
        }
        Damage(x1, y1, x2 - 1, y2 - 1);
        return;
    }
    const auto firstOf = [&](long long row) -> long long {
        return remembered ? rememberedFirsts_[static_cast<std::size_t>(row + 1)] : rows.First(row);
    };
    // Damage of this call, in canvas columns.
    long long damageLeft = width_;
    long long damageRight = -1;
    long long above = firstOf(firstRow - 1);
    long long first = firstOf(firstRow);
    for (long long row = firstRow; row <= lastRow; ++row) {
        const long long below = firstOf(row + 1);
        const long long last = width - 1 - first;
        // Inside pixels have all four neighbours in the shape: not on the row's ends, and
        // within the rows above and below (rows outside the box have none).
        const long long insideFirst = std::max({first + 1, above, below});
        const long long insideLast = width - 1 - insideFirst;
        const int y = static_cast<int>(y1 + row);
        if (insideFirst > insideLast) {
            Span(y, x1 + first, x1 + last, pen);
        } else {
            Span(y, x1 + first, x1 + insideFirst - 1, pen);
            Span(y, x1 + insideFirst, x1 + insideLast, brush);
            Span(y, x1 + insideLast + 1, x1 + last, pen);
        }
        damageLeft = std::min(damageLeft, std::max<long long>(x1 + first, 0));
        damageRight = std::max(damageRight, std::min<long long>(x1 + last, width_ - 1));
        above = first;
        first = below;
    }
    Damage(static_cast<int>(damageLeft), static_cast<int>(y1 + firstRow),
           static_cast<int>(damageRight), static_cast<int>(y1 + lastRow));
}

const Canvas::Sprite& Canvas::SpriteOf(std::uint32_t pen, std::uint32_t brush) {
    for (const Sprite& sprite : sprites_) {
        if (sprite.painted && sprite.pen == pen && sprite.brush == brush) return sprite;
    }
    Sprite& sprite = sprites_[nextSprite_];
    nextSprite_ = (nextSprite_ + 1) % sprites_.size();
    sprite.pen = pen;
    sprite.brush = brush;
    sprite.painted = true;
    const std::int32_t* firsts = rememberedFirsts_.data() + 1;  // rows -1..height
    const int boxWidth = static_cast<int>(rememberedWidth_);
    for (int row = 0; row < static_cast<int>(rememberedHeight_); ++row) {
        const int first = firsts[row];
        const int insideFirst = std::max({first + 1, firsts[row - 1], firsts[row + 1]});
        const int insideLast = boxWidth - 1 - insideFirst;
        std::uint32_t* line = sprite.pixels.data() + row * kSpriteSide;
        for (int x = 0; x < boxWidth; ++x) {
            line[x] = x >= insideFirst && x <= insideLast ? brush : pen;
        }
    }
    return sprite;
}

namespace {

/// Copies `Count` pixels.
template <int Count>
void CopyPixels(std::uint32_t* to, const std::uint32_t* from) {
    std::memcpy(to, from, Count * sizeof(std::uint32_t));
}

/// Copies `count` pixels, 1..16, in at most two fixed-size copies that may overlap (the same
/// pixels twice).
void CopyRun(std::uint32_t* to, const std::uint32_t* from, int count) {
    if (count >= 8) {
        CopyPixels<8>(to, from);
        CopyPixels<8>(to + count - 8, from + count - 8);
    } else if (count >= 4) {
        CopyPixels<4>(to, from);
        CopyPixels<4>(to + count - 4, from + count - 4);
    } else {
        to[0] = from[0];
        to[count / 2] = from[count / 2];
        to[count - 1] = from[count - 1];
    }
}

}  // namespace

void Canvas::DrawWholeSprite(const Sprite& sprite, int x1, int y1) {
    const std::int32_t* firsts = rememberedFirsts_.data() + 1;
    const int boxWidth = static_cast<int>(rememberedWidth_);
    const int rows = static_cast<int>(rememberedHeight_);
    std::uint32_t* line = pixels_.data() + static_cast<std::ptrdiff_t>(y1) * width_ + x1;
    const std::uint32_t* from = sprite.pixels.data();
    for (int row = 0; row < rows; ++row, line += width_, from += kSpriteSide) {
        const int first = firsts[row];
        CopyRun(line + first, from + first, boxWidth - 2 * first);
    }
}

void Canvas::DrawSprite(const Sprite& sprite, int x1, int y1, int firstRow, int lastRow) {
    const std::int32_t* firsts = rememberedFirsts_.data() + 1;
    const int boxWidth = static_cast<int>(rememberedWidth_);
    // The box's columns inside the image.
    const int leftmost = std::max(0, -x1);
    const int rightmost = std::min(boxWidth - 1, width_ - 1 - x1);
    std::uint32_t* line = pixels_.data() + static_cast<std::ptrdiff_t>(y1 + firstRow) * width_ + x1;
    const std::uint32_t* from = sprite.pixels.data() + firstRow * kSpriteSide;
    int damageLeft = boxWidth;
    int damageRight = -1;
    for (int row = firstRow; row <= lastRow; ++row, line += width_, from += kSpriteSide) {
        const int first = std::max(firsts[row], leftmost);
        const int last = std::min(boxWidth - 1 - firsts[row], rightmost);
        if (first > last) continue;
        CopyRun(line + first, from + first, last - first + 1);
        damageLeft = std::min(damageLeft, first);
        damageRight = std::max(damageRight, last);
    }
    Damage(x1 + damageLeft, y1 + firstRow, x1 + damageRight, y1 + lastRow);
}

void Canvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void Canvas::LineTo(int x, int y) {
    long long px = penX_;
    long long py = penY_;
    const long long endX = x;
    const long long endY = y;
    penX_ = x;
    penY_ = y;
    // A line wholly beside the image leaves no mark; skip walking it.
    if (std::max(px, endX) < 0 || std::min(px, endX) >= width_ || std::max(py, endY) < 0 ||
        std::min(py, endY) >= height_) {
        return;
    }
    const std::uint32_t pen = Pack(pen_);
    if (py == endY) {  // horizontal: one clipped span
        if (py < 0 || py >= height_) return;
        const long long left = std::max<long long>(px < endX ? px : endX + 1, 0);
        const long long right = std::min<long long>(px < endX ? endX - 1 : px, width_ - 1);
        Span(static_cast<int>(py), left, right, pen);
        Damage(static_cast<int>(left), static_cast<int>(py), static_cast<int>(right),
               static_cast<int>(py));
        return;
    }
    if (px == endX) {  // vertical, like the corridor walls: the clipped column
        const long long top = std::max<long long>(py < endY ? py : endY + 1, 0);
        const long long bottom = std::min<long long>(py < endY ? endY - 1 : py, height_ - 1);
        if (top > bottom) return;
        std::uint32_t* pixel = pixels_.data() + static_cast<std::size_t>(top) * width_ + px;
        for (long long row = top; row <= bottom; ++row, pixel += width_) *pixel = pen;
        Damage(static_cast<int>(px), static_cast<int>(top), static_cast<int>(px),
               static_cast<int>(bottom));
        return;
    }
    // Any other line is walked pixel by pixel (Bresenham), so its cost grows with its length.
    const long long dx = std::llabs(endX - px);
    const long long dy = -std::llabs(endY - py);
    const long long stepX = px < endX ? 1 : -1;
    const long long stepY = py < endY ? 1 : -1;
    long long error = dx + dy;
    while (px != endX || py != endY) {
        if (px >= 0 && px < width_ && py >= 0 && py < height_) {
            Plot(static_cast<int>(px), static_cast<int>(py), pen);
        }
        const long long twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            px += stepX;
        }
        if (twice <= dx) {
            error += dx;
            py += stepY;
        }
    }
}

void Canvas::Fill() {
    std::fill(pixels_.begin(), pixels_.end(), Pack(brush_));
    Damage(0, 0, width_ - 1, height_ - 1);
}

Colour Canvas::Pixel(int x, int y) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return colours::kBlack;
    const std::uint32_t packed = pixels_[static_cast<std::size_t>(y) * width_ + x];
    return Colour{static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
                  static_cast<std::uint8_t>(packed)};
}

PixelRect Canvas::TakeDamage() {
    PixelRect damage;
    if (damageRight_ >= damageLeft_ && damageBottom_ >= damageTop_) {
        damage = {damageLeft_, damageTop_, damageRight_ - damageLeft_ + 1,
                  damageBottom_ - damageTop_ + 1};
    }
    damageLeft_ = damageTop_ = 0;
    damageRight_ = damageBottom_ = -1;
    return damage;
}

void Canvas::Span(int y, long long x1, long long x2, std::uint32_t colour) {
    const long long first = std::max<long long>(x1, 0);
    const long long last = std::min<long long>(x2, width_ - 1);
    if (first > last) return;
    std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
    std::fill(row + first, row + last + 1, colour);
}

void Canvas::Plot(int x, int y, std::uint32_t colour) {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
    Damage(x, y, x, y);
}

void Canvas::Damage(int x1, int y1, int x2, int y2) {
    if (x2 < x1 || y2 < y1) return;
    if (damageRight_ < damageLeft_) {
        damageLeft_ = x1;
        damageTop_ = y1;
        damageRight_ = x2;
        damageBottom_ = y2;
        return;
    }
    damageLeft_ = std::min(damageLeft_, x1);
    damageTop_ = std::min(damageTop_, y1);
    damageRight_ = std::max(damageRight_, x2);
    damageBottom_ = std::max(damageBottom_, y2);
}

}  // namespace common
