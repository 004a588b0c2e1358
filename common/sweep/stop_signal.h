#pragma once

#include <string_view>

namespace common::experiment {

/// Ctrl-C, SIGTERM (what Slurm sends at a job's time limit) and SIGHUP (a terminal or SSH
/// session closed) ask a sweep to stop after the runs in hand. While a StopSignals lives, the first
/// only records the request; a second one ends the program at once, as it would without the sweep,
/// after writing the message set by SetSecondSignalMessage to standard error.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
};

/// What a second Ctrl-C, SIGTERM or SIGHUP writes before it ends the program (at most 1024 bytes).
void SetSecondSignalMessage(std::string_view message);

/// Asks the sweep to stop as `signal` does (what the signal handler calls).
void RequestStop(int signal);
/// How messages name a stop signal: "Ctrl-C", "SIGTERM", "SIGHUP".
const char* StopSignalName(int signal);
/// The signal that asked to stop, or 0.
int StopRequested();
/// Forgets a request, before a sweep starts.
void ClearStopRequest();

}  // namespace common::experiment
