#include "ui/run_pump.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>

namespace common::ui {
namespace {

// Bounds the tick loops below, so that a fault fails the test instead of hanging it.
constexpr std::int64_t kManyTicks = std::int64_t{1} << 32;

TEST(RunPump, TicksOutsideARunDoNothing) {
    int refreshes = 0;
    RunPump pump([&] { ++refreshes; });
    pump.RequestAbort();
    for (int i = 0; i < 1000; ++i) pump.Tick();
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(pump.Frames(), 0);
}

TEST(RunPump, FramesRefreshTheScreenAndServeEvents) {
    int refreshes = 0;
    RunPump pump([&] { ++refreshes; });
    bool served = false;
    QTimer::singleShot(0, [&] { served = true; });
    pump.Begin();
    for (std::int64_t i = 0; i < kManyTicks && !served; ++i) pump.Tick();
    pump.End();
    EXPECT_TRUE(served);
    EXPECT_GE(refreshes, 1);
    EXPECT_EQ(pump.Frames(), refreshes);
}

TEST(RunPump, AnAbortRequestThrowsOutOfTheNextFrame) {
    RunPump pump;
    pump.Begin();
    QTimer::singleShot(0, [&] { pump.RequestAbort(); });
    EXPECT_THROW(
        {
            for (std::int64_t i = 0; i < kManyTicks; ++i) pump.Tick();
        },
        RunAborted);
    pump.End();
    EXPECT_NO_THROW(pump.ThrowIfAborted());  // no run, nothing to end

    pump.Begin();  // a new run forgets the old request
    EXPECT_NO_THROW(pump.Frame());
    pump.End();
}

// At a pace of one unit in a thousand seconds, the second tick waits; what happens during the
// wait must still reach the run.
TEST(RunPump, ASpeedChangeDuringAWaitTakesEffectAtOnce) {
    RunPump pump;
    pump.SetRate(0.001);
    pump.Begin();
    QTimer::singleShot(0, [&] { pump.SetRate(RunPump::kUnlimited); });
    pump.Tick();
    pump.Tick();
    pump.End();
    EXPECT_TRUE(std::isinf(pump.Rate()));
}

TEST(RunPump, AnAbortDuringAWaitEndsTheRun) {
    RunPump pump;
    pump.SetRate(0.001);
    pump.Begin();
    QTimer::singleShot(0, [&] { pump.RequestAbort(); });
    EXPECT_THROW(
        {
            pump.Tick();
            pump.Tick();
        },
        RunAborted);
    pump.End();
}

TEST(RunPump, APausedRunHoldsInItsFrameServingEventsUntilContinued) {
    RunPump pump;
    pump.Begin();
    pump.SetPaused(true);
    int served = 0;
    QTimer::singleShot(0, [&] {
        ++served;
        QTimer::singleShot(0, [&] {
            ++served;
            pump.SetPaused(false);
        });
    });
    pump.Frame();
    pump.End();
    EXPECT_EQ(served, 2);
    EXPECT_EQ(pump.Frames(), 1);
}

// A stop request ends the run with RunStopped, also from a pause; an abort wins over a stop.
TEST(RunPump, AStopRequestThrowsRunStoppedFromTheNextFrameAlsoWhenPaused) {
    RunPump pump;
    pump.Begin();
    pump.SetPaused(true);
    QTimer::singleShot(0, [&] { pump.RequestStop(); });
    EXPECT_THROW(pump.Frame(), RunStopped);
    pump.RequestAbort();
    EXPECT_THROW(pump.ThrowIfAborted(), RunAborted);
    pump.End();

    pump.Begin();  // a new run forgets the stop and the pause
    EXPECT_FALSE(pump.Paused());
    EXPECT_NO_THROW(pump.Frame());
    pump.End();
}

}  // namespace
}  // namespace common::ui
