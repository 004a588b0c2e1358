// The strategy map, pixel by pixel, on a plain Canvas: the cell colours at each DimSize and the
// cells' place and shape.
#include "map_drawing.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string_view>
#include <tuple>

#include "choices.h"

namespace common {
void PrintTo(const Colour& colour, std::ostream* out) {
    *out << "(" << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue} << ")";
}
}  // namespace common

namespace normgrid {
namespace {

using common::Canvas;
using common::Colour;
namespace colours = common::colours;

/// The choices that DefaultValues reads; nothing else is used.
class ChoicesView : public RunView {
  public:
    explicit ChoicesView(int dimSize, int size = kSide) {
        choices_.dimSize = dimSize;
        choices_.size = size;
    }

    Choices Chosen() const override { return choices_; }
    void ShowRound(int) override {}
    void ShowIteration(int) override {}
    void AppendLog(std::string_view) override {}
    void ClearMap() override {}
    void DrawMap() override {}
    void DrawCell(int, int) override {}

  private:
    Choices choices_;
};

/// A world initialised for `dimSize`, with its prototypes and threshold.
std::unique_ptr<World> WorldWithDimSize(int dimSize, int size = kSide) {
    auto world = std::make_unique<World>();
    common::RandomSource random(5);
    DefaultValues(*world, random, ChoicesView(dimSize, size));
    return world;
}

/// Writes `bits` ("0110..."; position 1 first, all ten positions) into the cell's Strategy.
void SetStrategy(World& world, int row, int column, std::string_view bits) {
    StrategyBits strategy;
    for (int position = 1; position <= kStrategyPositions; ++position)
        strategy[position] = bits[static_cast<std::size_t>(position - 1)] == '1' ? 1 : 0;
    SetPositions(world, row, column, strategy);
}

struct ColourCase {
    int dimSize;
    std::string_view bits;  // all ten positions; those beyond DimSize must not matter
    Colour expected;
};

constexpr ColourCase kColourCases[] = {
    // DimSize 2: the first two positions pick an entry of PatternColours4.
    {2, "0011111111", colours::kYellow},
    {2, "0100000000", colours::kFuchsia},
    {2, "1011111111", colours::kLime},
    {2, "1100000000", colours::kNavy},
    // DimSize 4: the first four positions pick an entry of PatternColours16.
    {4, "0000111111", colours::kRed},
    {4, "0011000000", colours::kWhite},
    {4, "1000111111", colours::kTeal},
    {4, "1111000000", colours::kBlack},
    {4, "0110101010", colours::kAqua},
    // DimSize 10: the prototypes themselves...
    {10, "1111111111", colours::kRed},
    {10, "0000000000", colours::kLime},
    {10, "1111100000", colours::kBlue},
    {10, "0000011111", colours::kBlack},
    // ...and strategies near them: nine agreements with P3; eight with P3 and seven with P2;
    // eight with P2; seven with P1 and six with P3 (more than 6 is enough)...
    {10, "1111100001", colours::kBlue},
    {10, "1110000000", colours::kBlue},
    {10, "1100000000", colours::kLime},
    {10, "1111011100", colours::kRed},
    // ...and ones that agree with no prototype in more than prototypeMatchMin (6) positions:
    // at most six, and exactly six with P2.
    {10, "1010101010", colours::kWhite},
    {10, "1100011000", colours::kWhite},
};

class CellColourTest : public testing::TestWithParam<ColourCase> {};

TEST_P(CellColourTest, FollowsTheColourTableOfTheDimSize) {
    const ColourCase& c = GetParam();
    const auto world = WorldWithDimSize(c.dimSize);
    SetStrategy(*world, 7, 3, c.bits);
    EXPECT_EQ(CellColour(*world, 7, 3), c.expected);
}

INSTANTIATE_TEST_SUITE_P(MapDrawing, CellColourTest, testing::ValuesIn(kColourCases));

TEST(CellColour, DimSize10SplitsAllStrategiesInto400WhiteAnd156PerPrototype) {
    const auto world = WorldWithDimSize(10);
    std::map<std::tuple<int, int, int>, int> counts;
    for (int code = 0; code < 1024; ++code) {
        StrategyBits strategy;
        for (int position = 1; position <= kStrategyPositions; ++position)
            strategy[position] = static_cast<std::uint8_t>((code >> (10 - position)) & 1);
        SetPositions(*world, 1, 1, strategy);
        const Colour colour = CellColour(*world, 1, 1);
        ++counts[{colour.red, colour.green, colour.blue}];
    }
    const auto key = [](Colour colour) {
        return std::tuple<int, int, int>{colour.red, colour.green, colour.blue};
    };
    EXPECT_EQ(counts.size(), 5u);
    EXPECT_EQ(counts[key(kUnmatchedColour)], 400);
    for (const Colour colour : kPrototypeColours) EXPECT_EQ(counts[key(colour)], 156);
}

TEST(CellColour, APositionCountsAsOneWhenItIsNonzero) {
    const auto two = WorldWithDimSize(2);
    StrategyBits strategy;
    strategy[1] = 255;
    SetPositions(*two, 1, 1, strategy);
    EXPECT_EQ(CellColour(*two, 1, 1), colours::kLime);  // 10

    const auto ten = WorldWithDimSize(10);
    strategy = StrategyBits{};
    for (const int position : {1, 2, 3, 4, 5, 9}) strategy[position] = 2;
    strategy[10] = 128;
    SetPositions(*ten, 1, 1, strategy);
    EXPECT_EQ(CellColour(*ten, 1, 1), colours::kBlue);  // 1111100011: eight with P3
}

/// The pixels of one cell: its 8 x 8 box from its top-left pixel.
struct CellCase {
    int row, column;
    int left, top;
};

constexpr CellCase kCellCases[] = {
    {1, 1, 0, 0}, {50, 1, 392, 0}, {1, 50, 0, 392}, {50, 50, 392, 392}, {2, 3, 8, 16},
};

class CellGeometryTest : public testing::TestWithParam<CellCase> {};

TEST_P(CellGeometryTest, CellIsItsBoxWithABlackOutlineAroundSixBySixInItsColour) {
    const CellCase& c = GetParam();
    const auto world = WorldWithDimSize(2);
    SetStrategy(*world, c.row, c.column, "1000000000");  // lime
    Canvas canvas(kMapWidth, kMapHeight);
    canvas.SetBrush(colours::kGray);
    canvas.Fill();
    MapDrawing(canvas, *world).DrawCell(c.row, c.column);

    for (int y = 0; y < kMapHeight; ++y) {
        for (int x = 0; x < kMapWidth; ++x) {
            const int dx = x - c.left;
            const int dy = y - c.top;
            Colour expected = colours::kGray;
            if (dx >= 0 && dx < 8 && dy >= 0 && dy < 8) {
                const bool outline = dx == 0 || dx == 7 || dy == 0 || dy == 7;
                expected = outline ? colours::kBlack : colours::kLime;
            }
            ASSERT_EQ(canvas.Pixel(x, y), expected) << "x " << x << ", y " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MapDrawing, CellGeometryTest, testing::ValuesIn(kCellCases));

TEST(MapDrawing, ClearMapBlackensTheViewAndDrawMapColoursEveryCell) {
    for (const int dimSize : {10, 4, 2}) {
        const auto world = WorldWithDimSize(dimSize);
        Canvas canvas(kMapWidth, kMapHeight);
        canvas.SetBrush(colours::kGray);
        canvas.Fill();
        MapDrawing map(canvas, *world);
        map.ClearMap();
        for (int y = 0; y < kMapHeight; ++y) {
            for (int x = 0; x < kMapWidth; ++x) ASSERT_EQ(canvas.Pixel(x, y), colours::kBlack);
        }

        map.DrawMap();
        for (int y = 0; y < kMapHeight; ++y) {
            for (int x = 0; x < kMapWidth; ++x) {
                const bool outline = x % 8 == 0 || x % 8 == 7 || y % 8 == 0 || y % 8 == 7;
                const Colour expected =
                    outline ? colours::kBlack : CellColour(*world, 1 + x / 8, 1 + y / 8);
                ASSERT_EQ(canvas.Pixel(x, y), expected)
                    << "DimSize " << dimSize << ", x " << x << ", y " << y;
            }
        }
    }
}

// Other world sizes on the window's 400-pixel map: cells of 400 / side pixels, outlined while
// they have room for an inside, filled whole below that, and on a world with more cells a side
// than the map has pixels the first cell of each pixel.
struct ScaleCase {
    int side;
    int pitch;  // pixels a cell, 0 when scaled down
};

class LargeWorldTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(LargeWorldTest, EveryPixelShowsItsCell) {
    const ScaleCase c = GetParam();
    const auto world = WorldWithDimSize(4, c.side);
    ASSERT_EQ(world->Side(), c.side);
    Canvas canvas(kMapWidth, kMapHeight);
    MapDrawing map(canvas, *world);
    map.ClearMap();
    map.DrawMap();
    EXPECT_EQ(common::MapScale(kMapWidth, kMapHeight, c.side).Pitch(), c.pitch);
    // The cell index (0-based) that a pixel shows along its axis, and whether it is on the
    // cell's outline.
    const auto cellAt = [&c](int x) {
        return c.pitch == 0 ? (x * c.side + kMapWidth - 1) / kMapWidth : x / c.pitch;
    };
    const auto onOutline = [&c](int x) {
        return c.pitch >= kSmallestOutlinedCell && (x % c.pitch == 0 || x % c.pitch == c.pitch - 1);
    };
    for (int y = 0; y < kMapHeight; ++y) {
        for (int x = 0; x < kMapWidth; ++x) {
            const Colour expected = onOutline(x) || onOutline(y)
                                        ? colours::kBlack
                                        : CellColour(*world, cellAt(x) + 1, cellAt(y) + 1);
            ASSERT_EQ(canvas.Pixel(x, y), expected) << "x " << x << ", y " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MapDrawing, LargeWorldTest,
                         testing::Values(ScaleCase{100, 4}, ScaleCase{200, 2}, ScaleCase{600, 0}));

}  // namespace
}  // namespace normgrid
