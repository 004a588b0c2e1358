#include "ui/run_pump.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <thread>

namespace common::ui {

namespace {

using Seconds = std::chrono::duration<double>;

const auto kFramePeriod = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
    Seconds(1.0 / RunPump::kFramesPerSecond));
// The pump aims to look at the clock after about this much work...
constexpr auto kShortestLook = std::chrono::microseconds(500);
constexpr auto kLongestLook = std::chrono::microseconds(2000);
// ...and, when paced, at least this many times per second of the pace, so waits stay short.
constexpr double kLooksPerPacedSecond = 240.0;
constexpr std::int64_t kLargestBatch = std::int64_t{1} << 20;
// A run that falls this far behind its pace (a slow model, a busy machine) does not rush to
// catch up afterwards.
constexpr auto kMostOwed = std::chrono::milliseconds(50);

}  // namespace

RunPump::RunPump(std::function<void()> refreshScreen) : refreshScreen_(std::move(refreshScreen)) {}

void RunPump::SetRate(double unitsPerSecond) {
    rate_ = unitsPerSecond > 0.0 ? unitsPerSecond : kUnlimited;
    anchor_ = Clock::now();
    unitsSinceAnchor_ = 0;
}

void RunPump::Begin() {
    running_ = true;
    abortRequested_ = false;
    stopRequested_ = false;
    paused_ = false;
    frames_ = 0;
    pending_ = 0;
    batch_ = 1;
    Resync();
}

void RunPump::End() {
    running_ = false;
    pending_ = 0;
}

void RunPump::Resync() {
    const Clock::time_point now = Clock::now();
    anchor_ = now;
    unitsSinceAnchor_ = 0;
    nextFrame_ = now;
    lastLook_ = now;
}

void RunPump::Frame() {
    const Clock::time_point start = Clock::now();
    if (refreshScreen_) refreshScreen_();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    ++frames_;
    if (running_ && paused_) Hold();
    // Frames keep their rhythm, but a slow screen still leaves the model time between them.
    nextFrame_ = std::max(start + kFramePeriod, Clock::now() + kFramePeriod / 2);
    ThrowIfAborted();
}

void RunPump::Hold() {
    while (paused_ && !abortRequested_ && !stopRequested_) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // The time spent paused is no debt of the run's.
    Resync();
}

void RunPump::ThrowIfAborted() const {
    if (!running_) return;
    if (abortRequested_) throw RunAborted();
    if (stopRequested_) throw RunStopped();
}

RunPump::Clock::time_point RunPump::Due() const {
    return anchor_ + std::chrono::duration_cast<Clock::duration>(
                         Seconds(static_cast<double>(unitsSinceAnchor_) / rate_));
}

void RunPump::Service() {
    const std::int64_t units = pending_;
    pending_ = 0;
    if (!running_) return;
    Clock::time_point now = Clock::now();
    unitsSinceAnchor_ += units;

    // Look at the clock after about a millisecond of work, whatever the model's speed: grow
    // the batch gently, shrink it at once when the work slows down.
    const auto work = now - lastLook_;
    if (work < kShortestLook && batch_ < kLargestBatch) {
        batch_ *= 2;
    } else if (work > kLongestLook) {
        batch_ = std::max<std::int64_t>(
            1, batch_ * kLongestLook.count() /
                   std::chrono::duration_cast<std::chrono::microseconds>(work).count());
    }
    const bool paced = std::isfinite(rate_);
    if (paced) {
        const auto cap = static_cast<std::int64_t>(rate_ / kLooksPerPacedSecond);
        batch_ = std::clamp<std::int64_t>(batch_, 1, std::max<std::int64_t>(cap, 1));
    }

    if (now >= nextFrame_) {
        Frame();
        now = Clock::now();
    }
    if (paced) {
        if (now > Due() + kMostOwed) {
            anchor_ = now;
            unitsSinceAnchor_ = 0;
        }
        // Wait for the pace, still showing frames; the Speed slider may change it meanwhile.
        while (std::isfinite(rate_) && now < Due()) {
            std::this_thread::sleep_until(std::min(Due(), nextFrame_));
            now = Clock::now();
            if (now >= nextFrame_) {
                Frame();
                now = Clock::now();
            }
        }
    }
    lastLook_ = now;
}

}  // namespace common::ui
