#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sweep_plan.h"

namespace common::experiment {

/// The file a sweep writes, appended whole runs at a time. A write that fails takes the file back
/// to its last whole run, so the file never holds part of a run after a failure it saw.
class OutputFile {
  public:
    /// Creates `path`, which must not exist yet (a sweep never overwrites results), or opens it
    /// when it is a device or a pipe.
    static std::optional<OutputFile> Create(const std::string& path, std::string& error);
    /// Opens `path` and cuts it to its first `keep` bytes, to be continued from there.
    static std::optional<OutputFile> Continue(const std::string& path, std::uint64_t keep,
                                              std::string& error);
    /// Standard output (which cannot be taken back).
    static OutputFile StandardOutput();

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    ~OutputFile();

    /// Writes all of `text`; on failure returns false with `error` saying why.
    bool Append(std::string_view text, std::string& error);

  private:
    OutputFile(int fd, bool owned, std::uint64_t size, bool special)
        : fd_(fd), owned_(owned), size_(size), closes_(owned || special) {}

    int fd_;
    bool owned_;          // a regular file of the sweep's, cut back after a failed write
    std::uint64_t size_;  // bytes of whole pieces written so far
    bool closes_;         // closed on destruction; false for standard output
};

/// What a sweep's file holds, read against the sweep's plan.
struct FileScan {
    bool exists = false;
    bool header = false;             // the whole header is there
    bool any = false;                // at least one whole row
    std::uint64_t lastRun = 0;       // the run of the last whole row
    std::uint64_t lastRunStart = 0;  // where that run's rows start
    std::uint64_t wholeBytes = 0;    // bytes up to the end of the last whole line
    std::uint64_t size = 0;
};

/// Reads a sweep's file (or a shard's, for the runs of `block`): the header, then every whole row
/// must be a row of the block's runs in run order, with that run's parameters and seed. A missing
/// file is `exists == false`. Returns nothing with `error` holding one line when the file holds
/// another sweep or cannot be read.
std::optional<FileScan> ScanSweepFile(const std::string& path, const SweepPlan& plan,
                                      RunBlock block, std::string& error);

/// Where a sweep continues a file: the bytes to keep and the first run to do.
struct ResumePoint {
    std::uint64_t keep = 0;
    std::uint64_t next = 0;
    bool writeHeader = false;  // the file lacks its header (missing, empty or cut inside it)
};

/// Where `--resume` continues a file: after the header, dropping the last run found (whole or
/// not) and any line cut short, so that run is done again. A missing file starts afresh.
/// Returns nothing with `error` holding one line when the file belongs to another sweep.
std::optional<ResumePoint> FindResumePoint(const std::string& path, const SweepPlan& plan,
                                           std::string& error);

}  // namespace common::experiment
