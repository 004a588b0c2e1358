#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "io/record.h"

namespace common::experiment {

/// What a reader of a sweep's file (a merge, a resume) holds its record against: the file's
/// record read beside it, checked against this program and the sweep it is asked to continue or
/// join. Each check returns one line (without the program's name) that starts with `name`, how
/// the message names the file ("'s.csv'", "shard 1 of 3 ('s1.csv')"), or, when all is well,
/// empty.

/// Reads the record beside `data` (RecordPath(data)) into `record`; leaves it empty when there is
/// none. Returns false with `error` holding one line when it is there but cannot be read.
bool ReadRecordBeside(const std::string& data, std::optional<Record>& record, std::string& error);

/// The record is of a sweep of `program`, written by this very version: runs of two versions are
/// never mixed in one file, since a new version may change what a seed gives.
std::string CheckRecordSource(const Record& record, std::string_view program,
                              const std::string& data, const std::string& name);

/// The record describes the sweep `expected` does (what this program would write for the options
/// in hand, SweepRecordOf): every parameter, the seed, the axes, the replicates, the runs in the
/// sweep, the rows kept and, with `withShard`, the shard.
std::string CheckRecordSweep(const Record& record, const Record& expected, bool withShard,
                             const std::string& data, const std::string& name);

/// The file is the one its record vouches for: a record that says "complete" has `runs` whole
/// runs and the file's SHA-256. One that says "interrupted" vouches for nothing more than the
/// sweep (its SHA-256 is of the file when it was written, before the runs after it).
std::string CheckRecordComplete(const Record& record, std::uint64_t runs, const std::string& data,
                                const std::string& name);

/// "every 5", "final", "all" (a record without rows keeps all of them).
std::string RowsOf(const Record& record);

}  // namespace common::experiment
