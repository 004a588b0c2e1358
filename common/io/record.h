#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace common {

/// Whole numbers below this (2^53) are written into a record as JSON numbers; a seed at or above
/// it is written as its decimal text ("18446744073709551615"), since readers that take numbers
/// as doubles (JavaScript, R, spreadsheets) would change it. ReadRecord takes either form.
inline constexpr std::uint64_t kExactNumberLimit = std::uint64_t{1} << 53;

class OutputFile;

/// A parameter made an axis of a sweep: its CSV column and its values in order.
struct RecordAxis {
    std::string column;
    std::vector<std::string> values;
};

/// What a record says of the sweep that wrote the file.
struct SweepRecord {
    std::uint64_t seed = 0;
    std::vector<RecordAxis> axes;
    std::uint64_t replicates = 1;
    std::optional<std::array<std::uint64_t, 2>> shard;  // [K, N] for shard K of N
    std::uint64_t runs = 0;                             // runs in the whole sweep
};

/// The record beside a file a program wrote (FILE.json): what made the file, so that it can be
/// trusted, continued and merged from itself alone. Values are texts as the CSV writes them; in
/// the JSON a text that is a number is written as a number.
struct Record {
    std::string program;
    std::string version;
    std::vector<std::string> command;  // the arguments, the program first
    /// CSV column, value; in the JSON a swept parameter's value is the list of its axis' values
    /// (read back joined by commas).
    std::vector<std::pair<std::string, std::string>> parameters;
    std::optional<std::uint64_t> seed;  // a single run's; null: a window's file before any run
    std::optional<SweepRecord> sweep;
    std::string started;   // UTC, ISO 8601
    std::string finished;  // UTC, ISO 8601
    std::string host;
    bool complete = true;  // "complete", else "interrupted"
    /// A window's run saved before its end: "stopped" (Stop run, End) or "paused", with the
    /// round or step it had reached; the status then says this word, and "<word>_at" the number.
    struct Halt {
        std::string status;
        std::int64_t at = 0;
    };
    std::optional<Halt> halt;
    /// A window's run: the changes made while it was paused, each as its log line says it.
    std::vector<std::string> changes;
    std::optional<std::uint64_t> runs;  // whole runs in the file (sweeps)
    std::string rows;                   // the rows of each run kept: "all", "every N", "final"
    /// The groups of measures the file's table reports besides every run's (--measures); none
    /// for a table of every run's measures only.
    std::vector<std::string> measures;
    /// A sweep read from an experiment file (--experiment FILE): the file as given and its
    /// SHA-256, so that the record says which description of the study made it.
    struct ExperimentSource {
        std::string file;
        std::string sha256;
    };
    std::optional<ExperimentSource> experiment;
    std::string sha256;  // of the data file; filled in by WriteRecord
};

/// Where the record of `dataPath` goes: the file's whole name plus ".json".
std::string RecordPath(const std::string& dataPath);

/// Writes the record of the finished file `dataPath` (taking its SHA-256 first) to
/// RecordPath(dataPath), through a temporary file renamed into place, so a reader never sees half
/// a record. Standard output ("-") and files written as they are (devices, pipes, /proc) get no
/// record and succeed. Returns false with `error` holding one line when it cannot be written.
bool WriteRecord(const std::string& dataPath, Record& record, std::string& error);

/// Puts the complete file `file` (written whole, not yet in place) in place together with its
/// record (taking its SHA-256 first): the record is written whole to NAME.json.partial, then
/// both are put in place as a pair (OutputFile::CommitPair), so that neither a signal nor a
/// full disk leaves the file beside another's record or a half record. A file written as it is
/// (a device, a pipe) gets no record. On failure neither is put in place, the old pair stays,
/// and `error` holds one line.
bool CommitWithRecord(OutputFile& file, Record& record, std::string& error);

/// The record's JSON text, two-space indented, with a final line end.
std::string RecordJson(const Record& record);

/// Reads a record written by WriteRecord, or nothing with `error` holding one line.
std::optional<Record> ReadRecord(const std::string& recordPath, std::string& error);

/// `time` as UTC ISO 8601 to the second: "2026-12-16T16:20:05Z".
std::string UtcTimestamp(std::chrono::system_clock::time_point time);
/// The name of this machine.
std::string HostName();

}  // namespace common
