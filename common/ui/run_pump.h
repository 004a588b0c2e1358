#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>

namespace common::ui {

/// Thrown out of the run pump when the user ends the program during a run (End, the frame's
/// close box, the window system's close request). It unwinds the model back to the Start
/// handler, which catches it and closes the window (SimulationForm::RunGuarded does both).
class RunAborted : public std::exception {
  public:
    const char* what() const noexcept override { return "the run was ended by closing the window"; }
};

/// Thrown out of the run pump when the user stops the run ("Stop run") and the program stays
/// open. Like RunAborted it unwinds the model back to the Start handler;
/// SimulationForm::RunGuarded catches it and notes where the run stopped.
class RunStopped : public std::exception {
  public:
    const char* what() const noexcept override { return "the run was stopped"; }
};

/// Keeps the screen current while a run executes inside the Start handler on the GUI thread.
///
/// The window calls `Tick()` once per unit of work (an agent's turn, a resident's visit, a
/// walker's turn). The pump
/// - paces the run to `Rate()` units per second (kUnlimited: as fast as the model goes);
/// - about 60 times a second (at least 30 while ticks keep coming) refreshes the screen (the
///   window's callback pushes drawing and counters) and serves pending events, so paints are
///   answered and the Speed slider and End work;
/// - while paused, holds the run inside the frame, serving events (paints, the slider, the
///   plot, Continue) until it is continued, stopped or ended;
/// - throws RunAborted at the next frame after RequestAbort(), RunStopped after RequestStop().
/// It reads the clock only every so many ticks (more as the model runs faster), so at full
/// speed a tick costs a few nanoseconds.
class RunPump {
  public:
    static constexpr double kUnlimited = std::numeric_limits<double>::infinity();
    static constexpr double kFramesPerSecond = 60.0;

    /// `refreshScreen` runs at every frame, before the pending events are served.
    explicit RunPump(std::function<void()> refreshScreen = {});

    /// Units of work per second; kUnlimited for no pacing. Takes effect at once, also during
    /// a run.
    void SetRate(double unitsPerSecond);
    double Rate() const { return rate_; }

    /// A run starts: clears an old abort, stop or pause request and starts pacing and frames from
    /// now.
    void Begin();
    /// The run is over; ticks do nothing until the next Begin().
    void End();
    bool Running() const { return running_; }

    /// One (or `units`) unit(s) of work done. May refresh the screen, serve events, wait to
    /// keep the pace, and throw RunAborted. Does nothing outside a run.
    void Tick(int units = 1) {
        pending_ += units;
        if (pending_ >= batch_) Service();
    }
    /// Refreshes the screen and serves pending events now; throws RunAborted when an abort has
    /// been requested during a run.
    void Frame();
    /// Forgets the pace owed so far, after the run waited for something else (the
    /// confirmation box), so it does not hurry to catch up.
    void Resync();

    /// Asks the running run to end at the next frame.
    void RequestAbort() { abortRequested_ = true; }
    bool AbortRequested() const { return abortRequested_; }
    /// Asks the running run to stop at the next frame, the program staying open.
    void RequestStop() { stopRequested_ = true; }
    bool StopRequested() const { return stopRequested_; }
    /// Holds the run at its next frame until SetPaused(false) (or a stop or abort request).
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }
    /// When a run is going on, throws RunAborted when an abort has been requested, else
    /// RunStopped when a stop has been requested.
    void ThrowIfAborted() const;

    /// Frames shown since Begin().
    std::int64_t Frames() const { return frames_; }

  private:
    using Clock = std::chrono::steady_clock;

    void Service();
    /// Serves events while the run is paused.
    void Hold();
    /// When the units done since the pace's anchor are due.
    Clock::time_point Due() const;

    std::function<void()> refreshScreen_;
    double rate_ = kUnlimited;
    bool running_ = false;
    bool abortRequested_ = false;
    bool stopRequested_ = false;
    bool paused_ = false;
    std::int64_t frames_ = 0;

    std::int64_t pending_ = 0;  // ticks since the pump last looked at the clock
    std::int64_t batch_ = 1;    // ticks between looks at the clock
    std::int64_t unitsSinceAnchor_ = 0;
    Clock::time_point anchor_{};     // pace reference: units since then are due at rate_
    Clock::time_point nextFrame_{};  // when the next frame is due
    Clock::time_point lastLook_{};   // when the pump last finished looking at the clock
};

}  // namespace common::ui
