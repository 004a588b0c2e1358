#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>

#include "options.h"

namespace walkflow {

/// Status of a run whose trajectory could not be written to the end.
inline constexpr int kTrajectoryWriteError = 1;

/// One whole run without a window: the run log to `log`, the trajectory to the file the
/// options name. `seed` pins the random source; without it the clock seeds the run. Returns
/// the exit status: 0, 2 when the trajectory file cannot be opened (checked before the run),
/// kTrajectoryWriteError when writing it failed; each failure is one line on `err`.
int RunHeadless(const HeadlessOptions& options, std::optional<std::uint64_t> seed,
                std::ostream& log, std::ostream& err);

}  // namespace walkflow
