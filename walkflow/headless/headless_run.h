#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>

#include "options.h"

namespace walkflow {

/// Status of a run whose trajectory (or another output file) could not be written to the end.
inline constexpr int kTrajectoryWriteError = 1;

/// One whole run without a window: the run log to `log`, and the files that the options name:
/// the trajectory, the measures table (--stats), both written as the steps end, and the
/// corridor view after the run as PNG (--picture). `seed` pins the random source; without it
/// the clock seeds the run. Returns the exit status: 0, 2 when a file cannot be opened
/// (checked before the run), kTrajectoryWriteError when writing one failed; each failure is
/// one line on `err`.
int RunHeadless(const HeadlessOptions& options, std::optional<std::uint64_t> seed,
                std::ostream& log, std::ostream& err);

}  // namespace walkflow
