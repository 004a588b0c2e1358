#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <utility>

namespace common {

/// One line of the run log, built in a fixed buffer of at most 50 characters: each piece is cut
/// at the 50th character when it is appended. Building a line allocates nothing.
class LogLine {
  public:
    static constexpr std::size_t kCapacity = 50;

    LogLine& Append(std::string_view piece);
    /// Plain decimal, with a leading minus sign when negative and no grouping.
    LogLine& Append(std::int64_t value);
    /// Fixed-point with exactly four decimals, rounded, and the decimal separator of the global
    /// C++ locale (std::locale()).
    LogLine& AppendFixed4(double value);

    std::string_view Text() const { return {text_.data(), size_}; }

  private:
    std::array<char, kCapacity> text_{};
    std::size_t size_ = 0;
};

namespace log_detail {
void OnStopSignal(int signal);
}

/// The stream buffer of a run log written to a file descriptor as the run goes: a run without a
/// window writes its log to standard output through it, so that `tail -f` follows the run and a
/// stop signal leaves on disk every line logged so far.
///
/// A whole line reaches the descriptor at once, unless the lines come faster than one every
/// kGathering: then they are gathered and written together, at a line's end or a round's end
/// (RoundDone) once kGathering has passed on a coarse clock (a tick is a few milliseconds), so
/// that a run of many short rounds pays for one write a tick and not one a line. The bytes are
/// exactly those written to it, in order.
///
/// While it lives (from its first whole line on), SIGINT, SIGTERM and SIGHUP first write the
/// whole lines gathered and then end the program through the handling that was in place before
/// (the one that removes partial files, or the default); a signal the program was started to
/// ignore stays ignored. One buffer at a time may write a log.
class RunLogBuffer : public std::streambuf {
  public:
    /// The longest that a line waits for the lines after it.
    static constexpr std::chrono::microseconds kGathering{1000};

    /// Writes to `fd`, which it does not close.
    explicit RunLogBuffer(int fd);
    /// Writes what is left (sync) and restores the signals' handling.
    ~RunLogBuffer() override;
    RunLogBuffer(const RunLogBuffer&) = delete;
    RunLogBuffer& operator=(const RunLogBuffer&) = delete;

    /// The end of a round or a step: the lines gathered go out when the round took kGathering or
    /// more, or when the last write was that long ago.
    void RoundDone();

    /// Calls `note` once, when the first whole line has been written to the buffer (before it
    /// goes out): where a run that has started says something besides its log.
    void AtFirstLine(std::function<void()> note) { atFirstLine_ = std::move(note); }

    /// The RunLogBuffer that `log` writes through, or nullptr.
    static RunLogBuffer* Of(std::ostream& log) { return dynamic_cast<RunLogBuffer*>(log.rdbuf()); }

  protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int_type overflow(int_type c) override;
    /// Writes every byte held, a line's start too; -1 once a write has failed.
    int sync() override;

  private:
    /// The system's coarse monotonic clock (a few milliseconds a tick), which costs next to
    /// nothing to read at every line.
    static std::chrono::nanoseconds Now();
    friend void log_detail::OnStopSignal(int signal);

    /// Writes the bytes [0, end) of the buffer and keeps the rest; false when a write failed or
    /// a stop signal has taken the log over.
    bool WriteHeld(std::size_t end);
    void InstallSignalHandling();
    void RestoreSignalHandling();

    static constexpr std::size_t kCapacity = 1 << 16;
    int fd_;
    std::array<char, kCapacity> held_{};
    std::size_t size_ = 0;                    // bytes held
    std::atomic<std::size_t> wholeLines_{0};  // bytes held up to the last line end
    std::atomic<int> state_{0};               // idle, writing, or taken over by a stop signal
    bool failed_ = false;
    bool signalsInstalled_ = false;  // from the first whole line on
    std::function<void()> atFirstLine_;
    std::chrono::nanoseconds lastWrite_{};
    std::chrono::nanoseconds lastRound_{};
};

}  // namespace common
