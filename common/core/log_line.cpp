#include "core/log_line.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <ctime>
#include <locale>

namespace common {

LogLine& LogLine::Append(std::string_view piece) {
    const std::size_t room = kCapacity - size_;
    const std::size_t taken = std::min(piece.size(), room);
    std::copy_n(piece.data(), taken, text_.data() + size_);
    size_ += taken;
    return *this;
}

LogLine& LogLine::Append(std::int64_t value) {
    std::array<char, 24> digits{};  // room for any 64-bit value with its sign
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return Append(
        std::string_view(digits.data(), static_cast<std::size_t>(result.ptr - digits.data())));
}

LogLine& LogLine::AppendFixed4(double value) {
    // Room for the largest double in fixed notation: 309 digits, sign, point and 4 decimals.
    std::array<char, 320> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 4);
    const auto length = static_cast<std::size_t>(result.ptr - text.data());
    const char separator = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
    std::replace(text.data(), text.data() + length, '.', separator);
    return Append(std::string_view(text.data(), length));
}

namespace {

// What the log's writer is doing, for a stop signal's handler.
constexpr int kIdle = 0;     // not writing: a signal may write the whole lines and end
constexpr int kWriting = 1;  // writing: a signal is left for the writer, which ends once done
constexpr int kEnding = 2;   // a signal has taken the log over; nothing more is written

constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

std::atomic<RunLogBuffer*> activeLog{nullptr};
// A stop signal that came while the log was being written, for the writer to end with.
std::atomic<int> deferredSignal{0};
static_assert(std::atomic<int>::is_always_lock_free &&
              std::atomic<std::size_t>::is_always_lock_free);
// How each stop signal was handled before the log took it over.
std::array<struct sigaction, kStopSignals.size()> handlingBefore{};
std::array<bool, kStopSignals.size()> takenOver{};

// Writes [text, text + count) to `fd` with write(2) alone (a signal handler calls it too);
// returns the bytes written: fewer after a failed write or, when `untilStopSignal`, once a stop
// signal has been left for the writer.
std::size_t WriteOut(int fd, const char* text, std::size_t count, bool untilStopSignal) {
    std::size_t written = 0;
    while (written < count) {
        const ssize_t n = ::write(fd, text + written, count - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        if (untilStopSignal && deferredSignal.load() != 0) break;
        if (n < 0 && errno != EINTR) break;
        if (n == 0) break;
    }
    return written;
}

// Ends the program as `signal` would have ended it before the log took the signal over.
void EndAsBefore(int signal) {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        if (kStopSignals[i] == signal && takenOver[i])
            ::sigaction(signal, &handlingBefore[i], nullptr);
    ::raise(signal);
}

extern "C" void StopSignalHandler(int signal) {
    log_detail::OnStopSignal(signal);
}

}  // namespace

namespace log_detail {

void OnStopSignal(int signal) {
    const int savedErrno = errno;
    deferredSignal.store(signal);
    while (RunLogBuffer* log = activeLog.load()) {
        int expected = kIdle;
        if (log->state_.compare_exchange_strong(expected, kEnding)) {
            deferredSignal.store(0);
            WriteOut(log->fd_, log->held_.data(), log->wholeLines_.load(), false);
            break;
        }
        if (expected == kEnding) break;  // a second signal ends the program at once
        // The writer is writing: it ends the program once its write returns, unless it has
        // just finished and looked already (then the log is idle again: take it over).
        if (log->state_.load() == kWriting) {
            errno = savedErrno;
            return;
        }
    }
    EndAsBefore(signal);
    errno = savedErrno;
}

}  // namespace log_detail

RunLogBuffer::RunLogBuffer(int fd) : fd_(fd) {}

std::chrono::nanoseconds RunLogBuffer::Now() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    // From a start far enough back that the first line is written at once.
    return std::chrono::seconds(now.tv_sec + 1) + std::chrono::nanoseconds(now.tv_nsec);
}

RunLogBuffer::~RunLogBuffer() {
    sync();
    RestoreSignalHandling();
}

std::streamsize RunLogBuffer::xsputn(const char* text, std::streamsize count) {
    if (failed_) return 0;
    bool lineEnded = false;
    std::size_t left = static_cast<std::size_t>(std::max<std::streamsize>(count, 0));
    while (left > 0) {
        if (size_ == kCapacity && !WriteHeld(size_)) return failed_ ? 0 : count;
        const std::size_t taken = std::min(left, kCapacity - size_);
        std::memcpy(held_.data() + size_, text, taken);
        const char* lastEnd = static_cast<const char*>(memrchr(text, '\n', taken));
        size_ += taken;
        if (lastEnd != nullptr) {
            wholeLines_.store(size_ - taken + static_cast<std::size_t>(lastEnd - text) + 1);
            lineEnded = true;
        }
        text += taken;
        left -= taken;
    }
    if (lineEnded) {
        if (!signalsInstalled_ && atFirstLine_) atFirstLine_();
        InstallSignalHandling();
        if (Now() - lastWrite_ >= kGathering) WriteHeld(wholeLines_.load());
    }
    return failed_ ? 0 : count;
}

RunLogBuffer::int_type RunLogBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    return xsputn(&one, 1) == 1 ? c : traits_type::eof();
}

int RunLogBuffer::sync() {
    if (size_ > 0) WriteHeld(size_);
    return failed_ ? -1 : 0;
}

void RunLogBuffer::RoundDone() {
    if (wholeLines_.load(std::memory_order_relaxed) == 0) return;
    const std::chrono::nanoseconds now = Now();
    // A long round's lines go out at its end; short rounds' lines at most kGathering apart.
    if (now - lastRound_ >= kGathering || now - lastWrite_ >= kGathering)
        WriteHeld(wholeLines_.load());
    lastRound_ = now;
}

bool RunLogBuffer::WriteHeld(std::size_t end) {
    int expected = kIdle;
    if (!state_.compare_exchange_strong(expected, kWriting)) return false;
    const std::size_t written = failed_ ? 0 : WriteOut(fd_, held_.data(), end, true);
    if (written < end && deferredSignal.load() == 0) failed_ = true;
    if (failed_) {
        size_ = 0;
        wholeLines_.store(0);
    } else {
        std::memmove(held_.data(), held_.data() + written, size_ - written);
        size_ -= written;
        const std::size_t whole = wholeLines_.load();
        wholeLines_.store(whole > written ? whole - written : 0);
    }
    lastWrite_ = Now();
    state_.store(kIdle);
    if (const int signal = deferredSignal.exchange(0)) {
        // A stop signal came meanwhile: the lines held go out, then the program ends as the
        // signal ends it (unless the handler has taken the log over and does both).
        expected = kIdle;
        if (state_.compare_exchange_strong(expected, kEnding)) {
            WriteOut(fd_, held_.data(), wholeLines_.load(), false);
            EndAsBefore(signal);
        }
        return false;
    }
    return !failed_;
}

void RunLogBuffer::InstallSignalHandling() {
    if (signalsInstalled_) return;
    signalsInstalled_ = true;
    // Installed at the first line, once the run's files are open: their handler, which removes
    // the partial files, is then in place and ends the program after the log is written.
    activeLog.store(this);
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        takenOver[i] = false;
        if (::sigaction(kStopSignals[i], nullptr, &handlingBefore[i]) != 0 ||
            handlingBefore[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = StopSignalHandler;
        sigemptyset(&action.sa_mask);
        // Not restarted, so that a write that waits on a full pipe returns to its writer;
        // not deferred, so that a second signal ends the program while the first still writes.
        action.sa_flags = SA_NODEFER;
        takenOver[i] = ::sigaction(kStopSignals[i], &action, nullptr) == 0;
    }
}

void RunLogBuffer::RestoreSignalHandling() {
    if (!signalsInstalled_) return;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        struct sigaction current {};
        if (takenOver[i] && ::sigaction(kStopSignals[i], nullptr, &current) == 0 &&
            current.sa_handler == StopSignalHandler)
            ::sigaction(kStopSignals[i], &handlingBefore[i], nullptr);
        takenOver[i] = false;
    }
    activeLog.store(nullptr);
}

}  // namespace common
