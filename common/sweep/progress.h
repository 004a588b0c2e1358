#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace common::experiment {

/// Told of the progress of every sweep (runs done, runs in all) at each update, on the thread
/// that writes the runs: the window's sweep dialog follows its sweep with it. Set it before the
/// sweep starts; empty: nobody is told.
void SetProgressObserver(std::function<void(std::uint64_t done, std::uint64_t total)> observer);

/// The sweep's progress on standard error: runs done of total, rate and time left. On a
/// terminal one line redrawn a few times a second; otherwise (a log file, a Slurm job) one line
/// every few seconds.
class Progress {
  public:
    using Clock = std::chrono::steady_clock;

    Progress(std::ostream& err, bool terminal, std::string program, std::uint64_t total,
             std::uint64_t done);

    /// `done` runs of the total are written; shows it when the time has come.
    void Update(std::uint64_t done);
    /// Ends the redrawn line and writes the last line, `summary` after the counts.
    void Finish(std::uint64_t done, const std::string& summary);

  private:
    std::string Line(std::uint64_t done) const;

    std::ostream& err_;
    bool terminal_;
    std::string program_;
    std::uint64_t total_;
    std::uint64_t startDone_;  // runs found done by --resume
    Clock::time_point start_;
    Clock::time_point lastShown_;
    bool shown_ = false;
};

}  // namespace common::experiment
