#pragma once

namespace common::experiment {

/// The statuses of a sweep and of a merge besides 0 (done) and 128 + the signal that stopped it.
inline constexpr int kSweepFailed = 1;  // a write or a run failed; the file keeps its whole runs
inline constexpr int kSweepBadInput = 2;

}  // namespace common::experiment
