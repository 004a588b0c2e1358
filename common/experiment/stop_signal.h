#pragma once

namespace common::experiment {

/// Ctrl-C and SIGTERM (what Slurm sends at a job's time limit) ask a sweep to stop after the
/// runs in hand. While a StopSignals lives, both only record the request; a second one of the
/// same kind ends the program at once, as it would without the sweep.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
};

/// Asks the sweep to stop as `signal` does (what the signal handler calls).
void RequestStop(int signal);
/// The signal that asked to stop, or 0.
int StopRequested();
/// Forgets a request, before a sweep starts.
void ClearStopRequest();

}  // namespace common::experiment
