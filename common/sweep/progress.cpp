#include "sweep/progress.h"

#include <cstdio>

namespace common::experiment {
namespace {

std::string Duration(double seconds) {
    char text[32];
    if (seconds < 60) {
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    } else if (seconds < 3600) {
        std::snprintf(text, sizeof text, "%d min %02d s", static_cast<int>(seconds) / 60,
                      static_cast<int>(seconds) % 60);
    } else {
        std::snprintf(text, sizeof text, "%d h %02d min", static_cast<int>(seconds) / 3600,
                      static_cast<int>(seconds) / 60 % 60);
    }
    return text;
}

}  // namespace

Progress::Progress(std::ostream& err, bool terminal, std::string program, std::uint64_t total,
                   std::uint64_t done)
    : err_(err),
      terminal_(terminal),
      program_(std::move(program)),
      total_(total),
      startDone_(done),
      start_(Clock::now()),
      lastShown_(start_) {}

std::string Progress::Line(std::uint64_t done) const {
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(done - startDone_) / seconds : 0;
    char text[160];
    std::snprintf(
        text, sizeof text, "%s: %llu of %llu runs (%d%%), %.1f runs/s", program_.c_str(),
        static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_),
        total_ ? static_cast<int>(100.0 * static_cast<double>(done) / static_cast<double>(total_))
               : 100,
        rate);
    std::string line = text;
    if (rate > 0 && done < total_)
        line += ", " + Duration(static_cast<double>(total_ - done) / rate) + " left";
    return line;
}

namespace {

std::function<void(std::uint64_t, std::uint64_t)>& Observer() {
    static std::function<void(std::uint64_t, std::uint64_t)> observer;
    return observer;
}

}  // namespace

void SetProgressObserver(std::function<void(std::uint64_t, std::uint64_t)> observer) {
    Observer() = std::move(observer);
}

void Progress::Update(std::uint64_t done) {
    if (Observer()) Observer()(done, total_);
    const auto now = Clock::now();
    const auto every = terminal_ ? std::chrono::milliseconds(200) : std::chrono::milliseconds(5000);
    if (now - lastShown_ < every) return;
    lastShown_ = now;
    shown_ = true;
    if (terminal_) {
        err_ << '\r' << Line(done) << "\x1b[K" << std::flush;
    } else {
        err_ << Line(done) << '\n' << std::flush;
    }
}

void Progress::Finish(std::uint64_t done, const std::string& summary) {
    if (Observer()) Observer()(done, total_);
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    const double rate =
        seconds > 0 && done >= startDone_ ? static_cast<double>(done - startDone_) / seconds : 0;
    if (terminal_ && shown_) err_ << '\r' << "\x1b[K";
    char text[200];
    if (startDone_ == 0) {
        std::snprintf(text, sizeof text, "%s: %llu of %llu runs in %s (%.1f runs/s)",
                      program_.c_str(), static_cast<unsigned long long>(done),
                      static_cast<unsigned long long>(total_), Duration(seconds).c_str(), rate);
    } else {
        // A resumed sweep counts the runs it did itself; the file's count comes after.
        const std::uint64_t did = done >= startDone_ ? done - startDone_ : 0;
        std::snprintf(text, sizeof text, "%s: %llu %s in %s (%.1f runs/s), %llu of %llu done",
                      program_.c_str(), static_cast<unsigned long long>(did),
                      did == 1 ? "run" : "runs", Duration(seconds).c_str(), rate,
                      static_cast<unsigned long long>(done),
                      static_cast<unsigned long long>(total_));
    }
    err_ << text << summary << '\n' << std::flush;
}

}  // namespace common::experiment
