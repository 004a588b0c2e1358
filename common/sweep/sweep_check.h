#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/record.h"
#include "sweep/sweep_options.h"
#include "tables/adapter.h"

namespace common::experiment {

/// Before anything runs: whether `path`, given as `option` ("--summary", "--out"), can take a new
/// file. Empty when it can: "-", a device or a pipe (written as it is), a missing file in a folder
/// that exists, or an existing regular file (or a link to one) with `overwrite`. Else one line:
/// the file exists (give --overwrite or choose another name), another process writes it, it is
/// a directory, or its folder is missing or closed to us.
std::string CheckNewOutput(std::string_view option, const std::string& path, bool overwrite);

/// Whether `path` is an existing regular file whose first line is a sweep's header
/// (run,replicate,seed,...): a sweep's results, which a summary or a plot never replaces.
bool HoldsSweepResults(const std::string& path);

/// The names a file written whole takes on its way and beside it: PATH, PATH.json (its record)
/// and PATH.partial (while written).
std::vector<std::string> DerivedNames(const std::string& path);

/// Whether two paths name the same file: the same name, or the same existing file.
bool SameFile(const std::string& a, const std::string& b);

/// A finished sweep's file, its record checked before the file is read.
struct FinishedSweep {
    Record record;
    SweepOptions options;  // the sweep as the record describes it
    /// The columns of the axes that take more than one value, outermost first.
    std::vector<std::string> varied;
    /// A line for standard error when another version of the program wrote the file, or empty.
    std::string note;
};

/// Checks that `path` can be read as a finished sweep of `adapter`'s program, before a row of it
/// is read: a regular file, not locked by a process still writing it, of text whose first line
/// is the program's sweep header, with its record FILE.json beside it, of this program's sweep,
/// complete (not interrupted; not a shard unless `shards`, for a merge that reads each whole
/// shard), whose axes and parameters are the program's. Returns nothing with `error` holding one
/// line naming the file and the fault (bad input, status 2).
std::optional<FinishedSweep> CheckFinishedSweep(const Adapter& adapter, const std::string& path,
                                                std::string& error, bool shards = false);

/// Called with each run's number and its last row's fields (run, replicate, seed, the
/// parameters, then the stats); returns why the row cannot be taken, or empty (the reader adds
/// the file and the line).
using RunEndSink =
    std::function<std::string(std::uint64_t run, const std::vector<std::string>& fields)>;

/// Reads the file of a sweep that CheckFinishedSweep accepted, once, from start to end, holding a
/// shared lock on it so that no process writes it meanwhile: the header, then every row must be
/// whole (a line end after it), of as many fields as the header, without a carriage return, of
/// the run that comes next in the record's sweep (its number, replicate, seed and parameters),
/// with the round (step) numbers of the record's rows ("all", "every N", "final"); the file must
/// hold every run of the sweep (or of its shard) and have the record's SHA-256. Calls `onRunEnd`
/// with each run's last row as soon as the run's rows end, so memory does not grow with the file.
/// Returns empty, or one line naming the file, the line and the fault.
std::string ReadFinishedSweep(const Adapter& adapter, const std::string& path,
                              const FinishedSweep& sweep, const RunEndSink& onRunEnd);

}  // namespace common::experiment
