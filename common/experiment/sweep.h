#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "adapter.h"

namespace common::experiment {

/// The statuses of a sweep besides 0 (done) and 128 + the signal that stopped it.
inline constexpr int kSweepFailed = 1;  // a write or a run failed; the file keeps its whole runs
inline constexpr int kSweepBadInput = 2;

/// `<program> --sweep ARGS...`: runs a sweep of `adapter`'s runs, or with `--merge` joins its
/// shards' files. `out` gets `--help`; `err` gets messages (one line each) and the progress. The
/// CSV goes to the `--out` file or, with `--out -`, to the standard output's file descriptor.
/// Returns the program's exit status: 0, kSweepFailed, kSweepBadInput, or 130 / 143 after Ctrl-C
/// or SIGTERM (the file then holds whole runs only).
int RunSweepCommand(const Adapter& adapter, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);

class SweepPlan;

/// The lines that run `run` of `plan` adds to the sweep's file: each of the runner's rows after
/// the run's own columns. `rows` is the runner's buffer, reused from run to run.
std::string RunRows(Runner& runner, const std::vector<Parameter>& parameters, const SweepPlan& plan,
                    std::uint64_t run, std::string& rows);

/// The cores this process may run on (its CPU affinity, which is what Slurm allots), at least 1.
unsigned AvailableCores();

}  // namespace common::experiment
