// An agent's turn allocates nothing, not even for the watched agent's log line. Counts every
// allocation of this test program through a replaced global operator new.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "adjustment.h"
#include "fake_run_view.h"

namespace {
std::size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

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
    view.dimSize = 0;
    view.punishment = true;
    common::RandomSource random(10);
    DefaultValues(*world, random, view);
    RunState run;
    run.Pmutation = 0.5;

    const std::size_t before = allocations;
    for (int agent = 1; agent <= kAgents; ++agent) {
        const CellPosition cell = CellOfAgent(agent);
        AdjustAgent(*world, run, random, view, cell.Row, cell.Column);
    }
    EXPECT_EQ(allocations, before);
    EXPECT_EQ(view.lines, 1);
}

}  // namespace
}  // namespace normgrid
