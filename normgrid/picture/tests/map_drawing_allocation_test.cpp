// Drawing the map allocates nothing: a cell's colour is worked out from its strategy each time
// it is drawn. Counts every allocation of this test program (common::testing).

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string_view>

#include "map_drawing.h"
#include "testing/allocation_counter.h"

namespace normgrid {
namespace {

/// Chooses the DimSize item; DefaultValues reads nothing else that matters here.
class DimSizeView : public RunView {
  public:
    Choices choices;

    Choices Chosen() const override { return choices; }
    void ShowRound(int) override {}
    void ShowIteration(int) override {}
    void AppendLog(std::string_view) override {}
    void ClearMap() override {}
    void DrawMap() override {}
    void DrawCell(int, int) override {}
};

TEST(MapDrawing, DrawingAllocatesNothing) {
    auto world = std::make_unique<World>();
    common::Canvas canvas(kMapWidth, kMapHeight);
    MapDrawing map(canvas, *world);
    common::RandomSource random(2);
    DimSizeView view;
    for (const auto& item : kDimSize.window.items) {
        view.choices.dimSize = item.value;
        DefaultValues(*world, random, view);
        const std::size_t before = common::testing::AllocationCount();
        map.ClearMap();
        map.DrawMap();
        map.DrawCell(2, 2);
        EXPECT_EQ(common::testing::AllocationCount(), before) << "DimSize " << item.value;
    }
}

}  // namespace
}  // namespace normgrid
