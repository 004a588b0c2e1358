// An agent's turn allocates nothing, not even for the watched agent's log line. Counts every
// allocation of this test program (common::testing).

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "adjustment.h"
#include "fake_run_view.h"
#include "testing/allocation_counter.h"

namespace normgrid {
namespace {

/// A view whose log lines go nowhere, so that only the model could allocate.
class SilentView : public testing::FakeRunView {
  public:
    void AppendLog(std::string_view) override { ++lines; }
    int lines = 0;
};

TEST(AgentTurn, AllocatesNothing) {
    auto world = std::make_unique<World>();
    SilentView view;
    view.dimSize = 10;
    view.punishment = true;
    common::RandomSource random(10);
    DefaultValues(*world, random, view);
    RunState run;
    run.pmutation = 0.5;

    const std::size_t before = common::testing::AllocationCount();
    for (int agent = 1; agent <= kAgents; ++agent) {
        const CellPosition cell = CellOfAgent(agent);
        AdjustAgent(*world, run, random, view, cell.row, cell.column);
    }
    EXPECT_EQ(common::testing::AllocationCount(), before);
    EXPECT_EQ(view.lines, 1);
}

}  // namespace
}  // namespace normgrid
