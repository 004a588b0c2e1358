#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sweep/sweep_plan.h"

namespace common::experiment {

/// What a sweep's file holds, read against the sweep's plan.
struct FileScan {
    bool exists = false;
    bool header = false;             // the whole header is there
    bool any = false;                // at least one whole row
    std::uint64_t firstRun = 0;      // the run of the first whole row
    std::uint64_t lastRun = 0;       // the run of the last whole row
    std::uint64_t lastRunStart = 0;  // where that run's rows start
    std::uint64_t wholeBytes = 0;    // bytes up to the end of the last whole line
    std::uint64_t size = 0;
};

/// Empty when `path` is missing or a regular file, else why it cannot be a sweep's file ("is a
/// directory", "is not a regular file (a FIFO)"), after the quoted path.
std::string NotARegularFile(const std::string& path);

/// Reads a sweep's file (or a shard's, for the runs of `block`): the header, then every whole
/// row must be a row of the block's runs in run order, with that run's number, replicate, seed
/// and parameters, as many fields as the header, no carriage return, and the rounds (steps) of
/// each run numbered in its first stats column as `rowsKept` (Adapter::RowsKept) says: "all"
/// 0, 1, 2, ...; "every N" 0, N, 2N, ... and a last one short of the next; "final" one row a
/// run. The first row must be of run
/// `block.first`, or with `anyFirst` of any run of the block. A missing file is
/// `exists == false`. Returns nothing with `error` holding one line naming the file, the line and
/// what is wrong when the file is damaged, holds another sweep or cannot be read.
std::optional<FileScan> ScanSweepFile(const std::string& path, const SweepPlan& plan,
                                      RunBlock block, std::string& error, bool anyFirst = false,
                                      std::string_view rowsKept = "all");

/// Where a sweep continues a file: the bytes to keep and the first run to do.
struct ResumePoint {
    std::uint64_t keep = 0;
    std::uint64_t next = 0;
    bool writeHeader = false;  // the file lacks its header (missing, empty or cut inside it)
};

/// Where `--resume` continues a file: after the header, dropping the last run found (whole or
/// not) and any line cut short, so that run is done again. A missing file starts afresh.
/// Returns nothing with `error` holding one line when the file belongs to another sweep or is
/// damaged.
std::optional<ResumePoint> FindResumePoint(const std::string& path, const SweepPlan& plan,
                                           std::string& error, std::string_view rowsKept = "all");

}  // namespace common::experiment
