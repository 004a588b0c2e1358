// The map of residents, pixel by pixel, on a plain Canvas.
#include "map_drawing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "canvas/testing/fresh_map.h"
#include "relocation.h"
#include "run.h"

namespace common {
void PrintTo(const Colour& colour, std::ostream* out) {
    *out << "(" << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue} << ")";
}
}  // namespace common

namespace sortgrid {
namespace {

using common::Canvas;
using common::Colour;
namespace colours = common::colours;

/// Whether all 64 pixels of cell (row, column) are black.
bool CellIsBlack(const Canvas& canvas, int row, int column) {
    for (int x = kCellPixels * (row - 1); x < kCellPixels * row; ++x) {
        for (int y = kCellPixels * (column - 1); y < kCellPixels * column; ++y) {
            if (canvas.Pixel(x, y) != colours::kBlack) return false;
        }
    }
    return true;
}

/// The colour at the middle of cell (row, column), inside any disc drawn there.
Colour CellMiddle(const Canvas& canvas, int row, int column) {
    return canvas.Pixel(kCellPixels * row - 4, kCellPixels * column - 4);
}

/// Whether two canvases hold the same pixels.
bool SamePixels(const Canvas& a, const Canvas& b) {
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
        }
    }
    return true;
}

/// A fresh map of `world` drawn from scratch, to compare a map drawn move by move against.
Canvas FreshMap(const World& world) {
    return common::testing::FreshMap<MapDrawing>(kMapWidth, kMapHeight, world);
}

/// Draws the run's moves onto a map, as the window does, with fixed choices.
class DrawingView : public RunView {
  public:
    DrawingView(Canvas& canvas, const World& world,
                const Choices& choices = {.rounds = 1, .lifeTime = true})
        : map_(canvas, world), choices_(choices) {}

    Choices Chosen() const override { return choices_; }
    void ShowRound(int) override {}
    void ShowIteration(int) override {}
    void AppendLog(std::string_view) override {}
    void ClearMap() override { map_.ClearMap(); }
    void DrawMap() override { map_.DrawMap(); }
    void EraseCell(int row, int column) override { map_.EraseCell(row, column); }
    void DrawResident(int n) override { map_.DrawResident(n); }

  private:
    MapDrawing map_;
    Choices choices_;
};

class MapDrawingTest : public testing::Test {
  protected:
    World world_;  // every cell vacant until a test settles residents
    Canvas canvas_{kMapWidth, kMapHeight};
    MapDrawing map_{canvas_, world_};
};

struct DiscCase {
    int group, row, column;
    Colour colour;
    int left, top, right, bottom;  // the pixels the disc may cover, inclusive
};

void PrintTo(const DiscCase& disc, std::ostream* out) {
    *out << "group " << disc.group << " at (" << disc.row << ", " << disc.column << ")";
}

class DiscTest : public MapDrawingTest, public testing::WithParamInterface<DiscCase> {};

TEST_P(DiscTest, ASolidDiscInItsGroupColourInsideItsBoxAndNothingElse) {
    const DiscCase& disc = GetParam();
    world_.Settle(
        1, Resident{static_cast<std::uint8_t>(disc.group), static_cast<std::uint8_t>(disc.row),
                    static_cast<std::uint8_t>(disc.column), 11});
    map_.DrawResident(1);

    for (int y = 0; y < kMapHeight; ++y) {
        for (int x = 0; x < kMapWidth; ++x) {
            const bool inBox =
                x >= disc.left && x <= disc.right && y >= disc.top && y <= disc.bottom;
            const Colour pixel = canvas_.Pixel(x, y);
            if (pixel != colours::kBlack) {
                ASSERT_TRUE(inBox) << x << ", " << y;
                ASSERT_EQ(pixel, disc.colour) << x << ", " << y;
            }
        }
    }
    // The disc is solid and touches all four sides of its box.
    const int middleY = (disc.top + disc.bottom + 1) / 2;
    const int middleX = (disc.left + disc.right) / 2;
    for (int x = disc.left; x <= disc.right; ++x)
        EXPECT_EQ(canvas_.Pixel(x, middleY), disc.colour) << x;
    for (int y = disc.top; y <= disc.bottom; ++y)
        EXPECT_EQ(canvas_.Pixel(middleX, y), disc.colour) << y;
}

INSTANTIATE_TEST_SUITE_P(
    MapDrawing, DiscTest,
    testing::Values(
        // Pixel column 0 and rows 0 and 7 of the cell stay black; the disc reaches x 7.
        DiscCase{1, 1, 1, colours::kAqua, 1, 1, 7, 6},
        DiscCase{2, 50, 50, colours::kRed, 393, 393, 399, 398},
        DiscCase{2, 3, 40, colours::kRed, 17, 313, 23, 318}));

TEST_F(MapDrawingTest, ACompleteMapHas500BlackCellsAndADiscInEveryOtherCell) {
    common::RandomSource random(5);
    world_.DefaultValues(random);
    canvas_.SetBrush(colours::kWhite);
    canvas_.Fill();  // ClearMap must cover all of this
    map_.ClearMap();
    map_.DrawMap();

    int blackCells = 0;
    for (int row = 1; row <= kSide; ++row) {
        for (int column = 1; column <= kSide; ++column) {
            if (CellIsBlack(canvas_, row, column)) ++blackCells;
        }
    }
    EXPECT_EQ(blackCells, kVacantCells);
    int aqua = 0;
    for (const Resident& resident : world_.Residents()) {
        ASSERT_EQ(CellMiddle(canvas_, resident.row, resident.column),
                  kGroupColours[resident.group]);
        if (resident.group == 1) ++aqua;
    }
    EXPECT_GT(aqua, 0);
    EXPECT_LT(aqua, kResidents);
}

TEST_F(MapDrawingTest, AMoveLeavesTheOldCellBlackAndDrawsTheDiscInTheNewOne) {
    common::RandomSource random(6);
    world_.DefaultValues(random);
    map_.ClearMap();
    map_.DrawMap();
    // Resident 1 moves to the last vacant cell of the grid.
    TargetCell target;
    world_.ForEachVacantCell([&](int row, int column) {
        target = {static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)};
    });
    const Resident before = world_.Residents()[1];
    ASSERT_FALSE(CellIsBlack(canvas_, before.row, before.column));

    DrawingView view(canvas_, world_);
    MoveResident(world_, 1, target, random, view);

    EXPECT_TRUE(CellIsBlack(canvas_, before.row, before.column));
    EXPECT_EQ(CellMiddle(canvas_, target.row, target.column), kGroupColours[before.group]);
    EXPECT_TRUE(SamePixels(canvas_, FreshMap(world_)));  // no neighbour touched
}

TEST_F(MapDrawingTest, AMapDrawnMoveByMoveThroughARunShowsTheRunsFinalWorld) {
    common::RandomSource random(7);
    DrawingView view(canvas_, world_);
    RunSimulation(world_, random, view);  // one round: some 200 moves
    EXPECT_TRUE(SamePixels(canvas_, FreshMap(world_)));
}

// Other world sizes on the window's 400-pixel map: cells of 400 / side pixels filled whole while
// too small for a disc (a black margin where 400 is no multiple of the side), and on a world with
// more cells a side than the map has pixels the first cell of each pixel.
struct ScaleCase {
    int side;
    int pitch;  // pixels a cell, 0 when scaled down
};

class LargeWorldTest : public testing::TestWithParam<ScaleCase> {};

/// The cell index (0-based) that pixel `x` shows along its axis, or -1 for the margin.
int CellAt(int x, const ScaleCase& c) {
    if (c.pitch == 0) return (x * c.side + kMapWidth - 1) / kMapWidth;
    return x / c.pitch < c.side ? x / c.pitch : -1;
}

TEST_P(LargeWorldTest, EveryPixelShowsItsCell) {
    const ScaleCase c = GetParam();
    World world(WorldShape{.side = c.side});
    common::RandomSource random(8);
    world.DefaultValues(random);
    Canvas canvas(kMapWidth, kMapHeight);
    MapDrawing map(canvas, world);
    map.ClearMap();
    map.DrawMap();
    EXPECT_EQ(common::MapScale(kMapWidth, kMapHeight, c.side).Pitch(), c.pitch);
    for (int x = 0; x < kMapWidth; ++x) {
        for (int y = 0; y < kMapHeight; ++y) {
            const int row = CellAt(x, c);
            const int column = CellAt(y, c);
            const int n = row < 0 || column < 0 ? 0 : world.Grid().at(row + 1, column + 1);
            const Colour expected =
                n == 0 ? colours::kBlack : kGroupColours[world.Residents()[n].group];
            ASSERT_EQ(canvas.Pixel(x, y), expected) << "pixel " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MapDrawing, LargeWorldTest,
                         testing::Values(ScaleCase{100, 4}, ScaleCase{133, 3}, ScaleCase{400, 1},
                                         ScaleCase{1000, 0}));

// Drawn move by move, a map scaled down shows what a fresh drawing of the final world shows.
TEST(LargeWorld, AMapScaledDownDrawnMoveByMoveShowsTheRunsFinalWorld) {
    World world;
    Canvas canvas(kMapWidth, kMapHeight);
    common::RandomSource random(9);
    DrawingView view(canvas, world, {.rounds = 1, .lifeTime = true, .size = 500});
    RunSimulation(world, random, view);
    ASSERT_EQ(world.Side(), 500);
    EXPECT_TRUE(SamePixels(canvas, FreshMap(world)));
}

}  // namespace
}  // namespace sortgrid
