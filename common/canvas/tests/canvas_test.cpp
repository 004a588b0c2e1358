#include "canvas/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace common {
namespace {

// Pictures in the tests: '.' black ground, 'O' pen (red), 'B' brush (blue).
constexpr Colour kPen = colours::kRed;
constexpr Colour kBrush = colours::kBlue;

// Gives one string per pixel row, top row first, so that a failed comparison prints both pictures.
// A colour other than black, pen or brush becomes '?', which no expected picture contains, so a
// stray colour fails the test.
std::vector<std::string> Picture(const Canvas& canvas) {
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.Height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.Width(); ++x) {
            const Colour colour = canvas.Pixel(x, y);
            row += colour == colours::kBlack ? '.'
                   : colour == kPen          ? 'O'
                   : colour == kBrush        ? 'B'
                                             : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

enum class Shape { kRectangle, kEllipse };

struct ShapeCase {
    const char* name;
    Shape shape;
    // The box starts at (x1, y1) and stops before x2 and y2: 2, 1, 6, 5 covers columns 2 to 5 and
    // rows 1 to 4.
    int x1, y1, x2, y2;
    std::vector<std::string> expected;  // the whole canvas; its size is the picture's
};

class ShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, CoversExactlyTheBoxPixelsOutlineInPenInsideInBrush) {
    const ShapeCase& c = GetParam();
    // The expected picture also sets the size of the canvas, so a case needs at least one row, and
    // its rows must be equally long. A margin of '.' in the picture shows that nothing is drawn
    // outside the box.
    Canvas canvas(static_cast<int>(c.expected.front().size()), static_cast<int>(c.expected.size()));
    canvas.SetPen(kPen);
    canvas.SetBrush(kBrush);
    if (c.shape == Shape::kRectangle) {
        canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);
    } else {
        canvas.Ellipse(c.x1, c.y1, c.x2, c.y2);
    }
    EXPECT_EQ(Picture(canvas), c.expected);
}

// clang-format off
const ShapeCase kShapeCases[] = {
    {"RectangleEdgesStopBeforeX2Y2", Shape::kRectangle, 2, 1, 6, 5,
     {"........",
      "..OOOO..",
      "..OBBO..",
      "..OBBO..",
      "..OOOO..",
      "........"}},
    {"RectangleTwoWideIsAllOutline", Shape::kRectangle, 1, 1, 3, 4,
     {"....",
      ".OO.",
      ".OO.",
      ".OO.",
      "...."}},
    {"RectangleOnePixel", Shape::kRectangle, 1, 1, 2, 2,
     {"...",
      ".O.",
      "..."}},
    {"RectangleClippedTopLeft", Shape::kRectangle, -2, -2, 3, 3,
     {"BBO.",
      "BBO.",
      "OOO.",
      "...."}},
    {"RectangleClippedBottomRight", Shape::kRectangle, 1, 1, 6, 6,
     {"....",
      ".OOO",
      ".OBB",
      ".OBB"}},
    {"RectangleCoveringTheWholeCanvas", Shape::kRectangle, 0, 0, 4, 3,
     {"OOOO",
      "OBBO",
      "OOOO"}},
    {"RectangleEmptyWidth", Shape::kRectangle, 2, 0, 2, 3, {"....", "....", "...."}},
    {"RectangleReversedX", Shape::kRectangle, 3, 0, 1, 3, {"....", "....", "...."}},
    {"RectangleReversedY", Shape::kRectangle, 0, 2, 3, 1, {"....", "....", "...."}},
    {"RectangleBesideTheCanvas", Shape::kRectangle, 4, 0, 9, 3, {"....", "....", "...."}},
    // A walker's disc: the box (x - 4, y - 4) to (x + 4, y + 4), here x = y = 5.
    {"EllipseEightByEightTouchesAllSides", Shape::kEllipse, 1, 1, 9, 9,
     {"..........",
      "...OOOO...",
      "..OBBBBO..",
      ".OBBBBBBO.",
      ".OBBBBBBO.",
      ".OBBBBBBO.",
      ".OBBBBBBO.",
      "..OBBBBO..",
      "...OOOO...",
      ".........."}},
    // A resident's disc in cell (1, 1): the box (1, 1) to (8, 7), pixels x 1..7, y 1..6.
    {"EllipseSevenBySixInItsCell", Shape::kEllipse, 1, 1, 8, 7,
     {"........",
      "...OOO..",
      ".OOBBBOO",
      ".OBBBBBO",
      ".OBBBBBO",
      ".OOBBBOO",
      "...OOO..",
      "........"}},
    // The lower right quarter of the eight by eight disc.
    {"EllipseClippedTopLeft", Shape::kEllipse, -4, -4, 4, 4,
     {"BBBO",
      "BBBO",
      "BBO.",
      "OO..",
      "...."}},
    {"EllipseClippedBottomRight", Shape::kEllipse, 1, 1, 9, 9,
     {".....",
      "...OO",
      "..OBB",
      ".OBBB",
      ".OBBB"}},
    {"EllipseOnePixel", Shape::kEllipse, 1, 1, 2, 2, {"...", ".O.", "..."}},
    {"EllipseThreeByThreeFillsItsBox", Shape::kEllipse, 0, 0, 3, 3, {"OOO", "OBO", "OOO"}},
    {"EllipseLongAndFlatReachesTheEnds", Shape::kEllipse, 0, 0, 12, 2,
     {"OOOOOOOOOOOO",
      "OOOOOOOOOOOO"}},
    {"EllipseTallAndNarrowReachesTopAndBottom", Shape::kEllipse, 0, 0, 2, 9,
     {"OO", "OO", "OO", "OO", "OO", "OO", "OO", "OO", "OO"}},
    {"EllipseEmptyWidth", Shape::kEllipse, 1, 0, 1, 3, {"...", "...", "..."}},
    {"EllipseReversedY", Shape::kEllipse, 0, 3, 3, 0, {"...", "...", "..."}},
    {"EllipseAboveTheCanvas", Shape::kEllipse, 0, -14, 8, -6, {"........", "........"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Canvas, ShapeTest, testing::ValuesIn(kShapeCases),
                         [](const testing::TestParamInfo<ShapeCase>& param) {
                             // GoogleTest builds the test's name from this, so the names in the
                             // table must be unique and consist of letters, digits and
                             // underscores.
                             return std::string(param.param.name);
                         });

TEST(CanvasEllipse, WithPenEqualToBrushIsASolidDisc) {
    Canvas canvas(8, 8);
    canvas.SetPen(colours::kAqua);
    canvas.SetBrush(colours::kAqua);
    canvas.Ellipse(0, 0, 8, 8);
    int aqua = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) aqua += canvas.Pixel(x, y) == colours::kAqua ? 1 : 0;
    }
    // Row by row the disc has 4 + 6 + 8 + 8 + 8 + 8 + 6 + 4 = 52 pixels.
    EXPECT_EQ(aqua, 64 - 4 * 3);  // the 8 x 8 box less three pixels in each corner
}

// The ellipse's rule, straight from its definition: a pixel of the box belongs when its centre
// lies inside the inscribed ellipse, or when it lies in the box's middle row or column.
bool InEllipse(int x, int y, int width, int height) {
    // The outline test below asks about neighbours outside the box, such as x = -1. Without this
    // line the middle row would count as going on past the box, and its end pixels would be taken
    // for inside ones.
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const double dx = (x + 0.5) - width / 2.0;
    const double dy = (y + 0.5) - height / 2.0;
    // An even side has two middle lines and an odd side one: for width 8, x = 3 and x = 4 give dx
    // = -0.5 and 0.5, while for width 7 only x = 3 qualifies, with dx = 0. This is why a 12 x 2
    // ellipse fills its whole box.
    if (std::abs(dx) <= 0.5 || std::abs(dy) <= 0.5) return true;
    const double a = width / 2.0;
    const double b = height / 2.0;
    // In an 8 x 8 box, pixel (1, 1) has dx = dy = -2.5 and gives 12.5 / 16, which is inside; pixel
    // (0, 1) has dx = -3.5 and gives 18.5 / 16, which is outside.
    return dx * dx / (a * a) + dy * dy / (b * b) <= 1.0;
}

TEST(CanvasEllipse, FollowsItsRuleForBoxesOfEverySize) {
    constexpr std::pair<int, int> kLargeBoxes[] = {{33, 20}, {40, 64}, {65, 40}, {120, 90}};
    std::vector<std::pair<int, int>> boxes(std::begin(kLargeBoxes), std::end(kLargeBoxes));
    // All 144 boxes from 1 x 1 to 12 x 12 join the four large ones, so odd and even sides meet in
    // every combination.
    for (int width = 1; width <= 12; ++width) {
        for (int height = 1; height <= 12; ++height) boxes.emplace_back(width, height);
    }
    for (const auto& [width, height] : boxes) {
        Canvas canvas(width, height);
        canvas.SetPen(kPen);
        canvas.SetBrush(kBrush);
        canvas.Ellipse(0, 0, width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool in = InEllipse(x, y, width, height);
                // A pixel of the shape is outline when at least one of its four direct neighbours
                // is not in the shape; diagonal neighbours do not count. In the 8 x 8 disc (1, 1)
                // is outline because (0, 1) is outside, while (2, 1) has all four neighbours
                // inside and takes the brush.
                const bool outline =
                    in &&
                    !(InEllipse(x - 1, y, width, height) && InEllipse(x + 1, y, width, height) &&
                      InEllipse(x, y - 1, width, height) && InEllipse(x, y + 1, width, height));
                const Colour expected = !in ? colours::kBlack : outline ? kPen : kBrush;
                // ASSERT ends the test at the first wrong pixel; with EXPECT one wrong rule could
                // print thousands of messages for the 120 x 90 box alone.
                ASSERT_EQ(canvas.Pixel(x, y), expected)
                    << width << " x " << height << " box, pixel " << x << ", " << y;
            }
        }
    }
}

// Small discs (drawn from masks where the image leaves room) at every column, along the top
// and the bottom edge: the shape by its rule, every other pixel as it was.
TEST(CanvasEllipse, SmallDiscsAnywhereLeaveTheirSurroundingsAsTheyWere) {
    constexpr int kSide = 24;
    constexpr Colour kGround[] = {colours::kGreen, colours::kOlive};
    const auto ground = [&](int x, int y) { return kGround[(x * 7 + y * 3) % 5 == 0 ? 1 : 0]; };
    Canvas canvas(kSide, kSide);
    for (int width = 1; width <= 17; ++width) {
        for (const int height : {1, 2, 5, 8, 16, 17}) {
            for (int x1 = 0; x1 + width <= kSide; ++x1) {
                for (const int y1 : {0, kSide - height}) {
                    for (int y = 0; y < kSide; ++y) {
                        for (int x = 0; x < kSide; ++x) {
                            canvas.SetPen(ground(x, y));
                            canvas.MoveTo(x, y);
                            canvas.LineTo(x + 1, y);
                        }
                    }
                    canvas.SetPen(kPen);
                    canvas.SetBrush(kBrush);
                    canvas.Ellipse(x1, y1, x1 + width, y1 + height);
                    for (int y = 0; y < kSide; ++y) {
                        for (int x = 0; x < kSide; ++x) {
                            const int bx = x - x1;
                            const int by = y - y1;
                            const bool in = InEllipse(bx, by, width, height);
                            const bool outline = in && !(InEllipse(bx - 1, by, width, height) &&
                                                         InEllipse(bx + 1, by, width, height) &&
                                                         InEllipse(bx, by - 1, width, height) &&
                                                         InEllipse(bx, by + 1, width, height));
                            const Colour expected = !in ? ground(x, y) : outline ? kPen : kBrush;
                            ASSERT_EQ(canvas.Pixel(x, y), expected)
                                << width << " x " << height << " box at " << x1 << ", " << y1
                                << ", pixel " << x << ", " << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(CanvasEllipse, DiscsOfChangingSizesOnOneCanvasEachKeepTheirShape) {
    struct Box {
        int x1, y1, x2, y2;
    };
    // The 7 x 6 box comes back after larger ones, so anything an earlier ellipse left behind in
    // the shared canvas would show as a difference from the fresh one.
    constexpr Box kBoxes[] = {
        {0, 0, 7, 6}, {0, 0, 8, 8}, {0, 0, 100, 70}, {0, 0, 7, 6}, {0, 0, 5, 9}};
    Canvas shared(100, 70);
    shared.SetPen(kPen);
    shared.SetBrush(kBrush);
    for (const Box& box : kBoxes) {
        Canvas fresh(100, 70);
        fresh.SetPen(kPen);
        fresh.SetBrush(kBrush);
        fresh.Ellipse(box.x1, box.y1, box.x2, box.y2);
        // Fill paints in the brush, so the canvas is wiped by switching the brush to black, and
        // the brush has to be set back before the next ellipse.
        shared.SetBrush(colours::kBlack);
        shared.Fill();
        shared.SetBrush(kBrush);
        shared.Ellipse(box.x1, box.y1, box.x2, box.y2);
        EXPECT_EQ(Picture(shared), Picture(fresh)) << box.x2 << " x " << box.y2;
    }
}

struct LineCase {
    const char* name;
    std::vector<std::pair<int, int>> points;  // MoveTo the first, LineTo each of the others
    std::vector<std::string> expected;
};

class LineTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineTest, CoversItsFirstPointAndStopsBeforeItsEnd) {
    const LineCase& c = GetParam();
    Canvas canvas(static_cast<int>(c.expected.front().size()), static_cast<int>(c.expected.size()));
    canvas.SetPen(kPen);
    canvas.MoveTo(c.points.front().first, c.points.front().second);
    // A case with a single point skips this loop and so tests MoveTo alone.
    for (std::size_t i = 1; i < c.points.size(); ++i) {
        canvas.LineTo(c.points[i].first, c.points[i].second);
    }
    EXPECT_EQ(Picture(canvas), c.expected);
}

// In the Shallow case y grows by half a row per column: at x = 0, 1, 2, 3 it is 0, 0.5, 1, 1.5,
// which lands on rows 0, 1, 1, 2, and the end point (4, 2) stays undrawn.
const LineCase kLineCases[] = {
    {"Horizontal", {{1, 1}, {5, 1}}, {"......", ".OOOO.", "......"}},
    {"HorizontalLeftwards", {{5, 1}, {1, 1}}, {"......", "..OOOO", "......"}},
    // A corridor wall: the column x = 2 from y = 1 up to, not including, y = 4.
    {"VerticalWall", {{2, 1}, {2, 4}}, {"....", "..O.", "..O.", "..O.", "...."}},
    {"Diagonal", {{0, 0}, {3, 3}}, {"O...", ".O..", "..O.", "...."}},
    {"Shallow", {{0, 0}, {4, 2}}, {"O....", ".OO..", "...O."}},
    {"DiagonalClipped", {{-2, -2}, {4, 4}}, {"O..", ".O.", "..O"}},
    {"ZeroLengthDrawsNothing", {{1, 1}, {1, 1}}, {"...", "...", "..."}},
    // The second line starts on the corner that the first one stopped before.
    {"PolylineJoinsAtTheCorner", {{0, 0}, {3, 0}, {3, 2}}, {"OOOO", "...O", "...."}},
    {"ClippedAtTheLeft", {{-3, 1}, {3, 1}}, {"....", "OOO.", "...."}},
    {"ClippedAtTheRight", {{1, 1}, {9, 1}}, {"....", ".OOO", "...."}},
    {"ClippedAtTheTop", {{1, -5}, {1, 2}}, {".O..", ".O..", "...."}},
    {"ClippedAtTheBottom", {{1, 1}, {1, 9}}, {"....", ".O..", ".O.."}},
    {"WhollyOutside", {{-5, -1}, {9, -1}}, {"...", "..."}},
    {"MoveToDrawsNothing", {{2, 2}}, {"...", "...", "..."}},
};

INSTANTIATE_TEST_SUITE_P(Canvas, LineTest, testing::ValuesIn(kLineCases),
                         [](const testing::TestParamInfo<LineCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(CanvasDamage, IsTheBoundingBoxOfWhatWasDrawnSinceTheLastCall) {
    Canvas canvas(400, 400);
    EXPECT_TRUE(canvas.TakeDamage().IsEmpty());

    canvas.Rectangle(8, 16, 16, 24);
    canvas.Ellipse(393, 393, 400, 399);
    // A PixelRect is given as x, y, width, height. The two shapes together span columns 8 to 399
    // and rows 16 to 398, hence 400 - 8 = 392 and 399 - 16 = 383.
    EXPECT_EQ(canvas.TakeDamage(), (PixelRect{8, 16, 392, 383}));
    // Taking the damage also resets it, so a second call with no drawing in between finds none.
    EXPECT_TRUE(canvas.TakeDamage().IsEmpty());

    canvas.Ellipse(196, -14, 204, -6);  // above the canvas: nothing drawn
    canvas.Rectangle(5, 5, 5, 9);       // empty box
    EXPECT_TRUE(canvas.TakeDamage().IsEmpty());

    canvas.Rectangle(-10, 390, 3, 450);  // clipped to the canvas
    // Only the part on the canvas counts: columns 0 to 2 and rows 390 to 399.
    EXPECT_EQ(canvas.TakeDamage(), (PixelRect{0, 390, 3, 10}));

    canvas.MoveTo(90, 50);
    canvas.LineTo(90, 450);
    // The line is one pixel wide and is cut off at the bottom edge, so its height is 400 - 50 =
    // 350 and not 400.
    EXPECT_EQ(canvas.TakeDamage(), (PixelRect{90, 50, 1, 350}));

    canvas.Fill();
    EXPECT_EQ(canvas.TakeDamage(), (PixelRect{0, 0, 400, 400}));
}

TEST(Canvas, HugeCoordinatesAreClippedWithoutOverflow) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    Canvas canvas(3, 2);
    canvas.SetPen(kPen);
    canvas.SetBrush(kBrush);
    // The width of this box, kMax - kMin, does not fit in an int. Its outline lies far off the
    // canvas, so just the brush shows.
    canvas.Rectangle(kMin, kMin, kMax, kMax);
    EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"BBB", "BBB"}));
    canvas.Ellipse(kMin, kMin, kMax, kMax);
    EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"BBB", "BBB"}));
    // Both lines cross the whole canvas, one leftwards along row 1 and one downwards along column
    // 1, so together they leave only the pixels at the two ends of row 0 in the brush.
    canvas.MoveTo(kMax, 1);
    canvas.LineTo(kMin, 1);
    canvas.MoveTo(1, kMin);
    canvas.LineTo(1, kMax);
    EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"BOB", "OOO"}));
}

TEST(Canvas, StartsBlackWithABlackPenAndAWhiteBrush) {
    const Canvas canvas(3, 2);
    EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"...", "..."}));
    EXPECT_EQ(canvas.Pen(), colours::kBlack);
    EXPECT_EQ(canvas.Brush(), colours::kWhite);
}

TEST(Canvas, FillPaintsEverythingInTheBrush) {
    Canvas canvas(3, 2);
    canvas.SetBrush(kBrush);
    canvas.Fill();
    EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"BBB", "BBB"}));
}

TEST(Canvas, BitsAreRowByRowRgb32) {
    Canvas canvas(3, 2);
    canvas.SetPen(Colour{0x12, 0x34, 0x56});
    canvas.MoveTo(2, 1);
    // The end point is excluded and lies one past the last column, so this draws the single pixel
    // (2, 1).
    canvas.LineTo(3, 1);
    // Pixel (x, y) is word y * width + x, here 5. The top byte is 0xFF for the untouched black
    // pixel too.
    EXPECT_EQ(canvas.Bits()[1 * 3 + 2], 0xFF123456u);
    EXPECT_EQ(canvas.Bits()[0], 0xFF000000u);
}

TEST(Canvas, SetSizeKeepsTheSharedPixelsAndAddsBlackOnes) {
    Canvas canvas(3, 2);
    canvas.SetBrush(kBrush);
    canvas.Fill();
    canvas.SetSize(4, 3);
    EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"BBB.", "BBB.", "...."}));
    // The damage is the whole resized canvas, although the Fill before it covered only 3 x 2
    // pixels.
    EXPECT_EQ(canvas.TakeDamage(), (PixelRect{0, 0, 4, 3}));
    // Shrinking keeps the top left corner and drops the rest.
    canvas.SetSize(2, 1);
    EXPECT_EQ(Picture(canvas), (std::vector<std::string>{"BB"}));
}

}  // namespace
}  // namespace common
