#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sweep/exit_status.h"
#include "sweep/sweep_options.h"
#include "tables/adapter.h"

namespace common::experiment {

/// `<program> --sweep ARGS...`: runs a sweep of `adapter`'s runs, or with `--merge` joins its
/// shards' files. `out` gets `--help`; `err` gets messages (one line each) and the progress. The
/// CSV goes to the `--out` file or, with `--out -`, to the standard output's file descriptor.
/// Returns the program's exit status: 0, kSweepFailed, kSweepBadInput, or 130 / 143 / 129 after
/// Ctrl-C, SIGTERM or SIGHUP (the file then holds whole runs only, its record "interrupted").
int RunSweepCommand(const Adapter& adapter, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);

/// RunSweepCommand once its arguments are read (ParseSweepOptions accepted them as `options`).
int RunSweep(const Adapter& adapter, const SweepOptions& options, std::ostream& out,
             std::ostream& err);

/// The cores this process may run on (its CPU affinity, which is what Slurm allots), at least 1.
unsigned AvailableCores();

}  // namespace common::experiment
