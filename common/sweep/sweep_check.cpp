#include "sweep/sweep_check.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "cli/measure_option.h"
#include "core/csv_line.h"
#include "core/quoted.h"
#include "io/sha256.h"
#include "io/version.h"
#include "sweep/sweep_file.h"
#include "sweep/sweep_plan.h"

namespace common::experiment {
namespace {

constexpr std::size_t kLead = 3;  // run, replicate, seed

/// An open file, closed when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

/// Opens `path` to read and takes a shared lock on it, which a sweep or a resume still writing
/// it (under its exclusive lock) keeps from us. Empty, or why not.
std::string OpenLocked(const std::string& path, int& fd) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot read " + Quoted(path) + ": " + std::strerror(errno);
    while (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return Quoted(path) +
               " is being written by another process; wait for it to end, then summarise it";
    }
    return {};
}

/// The lines of a file read in large pieces, each piece fed to the digest.
class LineReader {
  public:
    LineReader(int fd, Sha256& digest) : fd_(fd), digest_(digest), buffer_(1 << 20) {}

    /// The next line without its line end; false at the end of the file. `cut` tells a last line
    /// that has no line end; `failed` a read that failed.
    bool Next(std::string& line, bool& cut) {
        line.clear();
        cut = false;
        for (;;) {
            if (at_ == size_) {
                if (!Fill()) {
                    cut = !line.empty();
                    return cut;
                }
            }
            const char* begin = buffer_.data() + at_;
            const auto* end = static_cast<const char*>(std::memchr(begin, '\n', size_ - at_));
            if (end) {
                line.append(begin, end);
                at_ += static_cast<std::size_t>(end - begin) + 1;
                return true;
            }
            line.append(begin, size_ - at_);
            at_ = size_;
        }
    }
    bool Failed() const { return failed_; }

  private:
    bool Fill() {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed_ = true;
            if (n <= 0) return false;
            digest_.Update(buffer_.data(), static_cast<std::size_t>(n));
            at_ = 0;
            size_ = static_cast<std::size_t>(n);
            return true;
        }
    }

    int fd_;
    Sha256& digest_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
    std::size_t size_ = 0;
    bool failed_ = false;
};

std::optional<std::uint64_t> WholeNumber(std::string_view text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    if (text.empty() || problem != std::errc() || stop != end) return std::nullopt;
    return value;
}

/// The header of a sweep of `adapter`'s program, without its line end.
std::string SweepHeader(const Adapter& adapter) {
    std::string header = "run,replicate,seed,";
    for (const auto& parameter : adapter.Parameters()) header += CsvField(parameter.column) + ",";
    header += adapter.StatsHeader();
    return header;
}

/// Bytes that no text file holds (a NUL, the control characters other than tab and line ends).
bool LooksBinary(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') return true;
        if (byte == 0x7f) return true;
    }
    return false;
}

/// The rows a record says each run keeps, as the step between the rounds kept (0 for the last
/// row alone); nothing when it is none of "all", "every N", "final".
std::optional<std::uint64_t> RowStep(std::string_view rows) {
    if (rows.empty() || rows == "all") return 1;
    if (rows == "final") return 0;
    if (rows.starts_with("every ")) {
        const auto every = WholeNumber(rows.substr(6));
        if (every && *every >= 1) return every;
    }
    return std::nullopt;
}

std::string Parent(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

std::string CheckNewOutput(std::string_view option, const std::string& path, bool overwrite) {
    if (path == "-") return {};
    const std::string named = std::string(option) + " " + Quoted(path);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return named + " is a directory; give a file's name";
        if (!S_ISREG(info.st_mode)) return {};  // a device or a pipe, written as it is
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(fd);
            if (locked) return Quoted(path) + " is being written by another process";
        }
        if (!overwrite)
            return named + " exists; give --overwrite to replace it, or choose another name";
        return {};
    }
    if (errno != ENOENT) return "cannot write " + named + ": " + std::strerror(errno);
    // A link to a file not made yet is written through to its target, whose folder counts.
    std::string target = path;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::string to(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
        if (n > 0) {
            to.resize(static_cast<std::size_t>(n));
            target = to.starts_with('/') ? to : Parent(path) + "/" + to;
        }
    }
    const std::string folder = Parent(target);
    if (::stat(folder.c_str(), &info) != 0)
        return "cannot write " + named + ": its folder " + Quoted(folder) +
               (errno == ENOENT ? " does not exist" : std::string(": ") + std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
        return "cannot write " + named + ": " + Quoted(folder) + " is not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "cannot write " + named + ": its folder " + Quoted(folder) + ": " +
               std::strerror(errno);
    return {};
}

bool HoldsSweepResults(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const Descriptor file(fd);
    char start[19];
    std::size_t got = 0;
    while (got < sizeof start) {
        const ssize_t n = ::read(fd, start + got, sizeof start - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return std::string_view(start, got) == "run,replicate,seed,";
}

std::vector<std::string> DerivedNames(const std::string& path) {
    return {path, RecordPath(path), path + ".partial"};
}

bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<FinishedSweep> CheckFinishedSweep(const Adapter& adapter, const std::string& path,
                                                std::string& error, bool shards) {
    const std::string program(adapter.Program());
    const std::string file = Quoted(path);
    const auto fail = [&](std::string why) {
        error = std::move(why);
        return std::nullopt;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return fail("cannot read " + file + ": " + std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return fail(file + " is a directory, not a sweep's file");
    {
        // The record's groups of measures give the file's columns, which are checked next.
        std::string unread;
        if (const auto record = ReadRecord(RecordPath(path), unread)) {
            if (std::string why = ChooseRecordedMeasureGroups(record->measures); !why.empty())
                return fail(file + ": " + why);
        }
    }
    if (std::string why = NotARegularFile(path); !why.empty())
        return fail(why + "; a summary reads a sweep's file");

    int fd = -1;
    std::string why = OpenLocked(path, fd);
    const Descriptor opened(fd);
    if (!why.empty()) return fail(why);
    std::string start(1 << 16, '\0');
    std::size_t got = 0;
    while (got < start.size()) {
        const ssize_t n = ::read(fd, start.data() + got, start.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("cannot read " + file + ": " + std::strerror(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    start.resize(got);
    if (start.empty()) return fail(file + " is empty; a sweep's file starts with its header");
    const std::size_t lineEnd = start.find('\n');
    const std::string first = start.substr(0, lineEnd);
    if (LooksBinary(start))
        return fail(file + " is not a text file (a picture?), not a sweep's file");
    const std::string header = SweepHeader(adapter);
    if (lineEnd == std::string::npos && header.starts_with(first))
        return fail(file + " ends inside its header: it holds no runs");
    if (first.ends_with('\r') && first.substr(0, first.size() - 1) == header)
        return fail(file + " line 1: CRLF line ends (\\r\\n), where a sweep writes \\n");
    if (first != header) {
        if (!first.starts_with("run,replicate,seed,"))
            return fail(file +
                        " is not a sweep's file: its first line is not a sweep's header "
                        "(run,replicate,seed,...)");
        return fail(file + " is not a " + program + " sweep's file: its columns differ from " +
                    program + "'s (another program's sweep?)");
    }

    // The record: the sweep it says the file holds, and that it holds all of it.
    const std::string recordPath = RecordPath(path);
    if (::access(recordPath.c_str(), F_OK) != 0)
        return fail(file + " has no record " + Quoted(recordPath) +
                    ", which tells whether it holds the whole sweep");
    FinishedSweep sweep;
    if (auto record = ReadRecord(recordPath, why)) {
        sweep.record = std::move(*record);
    } else {
        return fail(why);
    }
    const Record& record = sweep.record;
    const std::string says = Quoted(recordPath) + " says ";
    if (record.program != program)
        return fail(says + file + " is a " + record.program + " file, and this is " + program +
                    " (summarise it with " + record.program + " --summarize)");
    if (!record.sweep) return fail(says + file + " is a single run's file, not a sweep's");
    const SweepRecord& recorded = *record.sweep;
    if (recorded.shard && !shards)
        return fail(says + file + " is shard " + std::to_string((*recorded.shard)[0]) + " of " +
                    std::to_string((*recorded.shard)[1]) +
                    "; merge the shards (--sweep --merge) and summarise the merged file");
    if (!record.complete)
        return fail(says + "the sweep was interrupted: " + file + " holds " +
                    std::to_string(record.runs.value_or(0)) + " of its " +
                    std::to_string(recorded.runs) + " runs (--sweep --resume " + path +
                    " finishes it)");
    if (!RowStep(record.rows))
        return fail(says + "the rows are '" + record.rows +
                    "', which is none of all, every N, final");

    // The sweep's options as the record gives them, so that every row can be checked.
    const auto& parameters = adapter.Parameters();
    SweepOptions& options = sweep.options;
    options.values.clear();
    for (const auto& parameter : parameters) {
        const std::string* value = nullptr;
        for (const auto& [column, text] : record.parameters)
            if (parameter.Named(column)) value = &text;
        if (!value) return fail(says + "nothing of the parameter " + parameter.column);
        options.values.push_back(*value);
    }
    for (const auto& axis : recorded.axes) {
        std::size_t index = parameters.size();
        for (std::size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].Named(axis.column)) index = i;
        if (index == parameters.size())
            return fail(says + "the sweep varies " + axis.column + ", which is no parameter of " +
                        program);
        if (axis.values.empty()) return fail(says + "the axis " + axis.column + " has no values");
        options.axes.push_back({index, axis.values});
        if (axis.values.size() > 1) sweep.varied.push_back(parameters[index].column);
    }
    options.replicates = recorded.replicates;
    options.seed = recorded.seed;
    if (recorded.shard) {
        const auto [k, n] = *recorded.shard;
        if (n == 0 || k >= n)
            return fail(says + "it is shard " + std::to_string(k) + " of " + std::to_string(n));
        options.shard = k;
        options.shards = n;
    }
    const auto runs = recorded.replicates == 0 ? std::nullopt : CountRuns(options);
    if (!runs || *runs != recorded.runs)
        return fail(says + "the sweep has " + std::to_string(recorded.runs) +
                    " runs, where its axes and replicates make " +
                    (runs ? std::to_string(*runs) : std::string("none")));
    const RunBlock block = ShardBlock(recorded.runs, options.shard, options.shards);
    if (record.runs.value_or(block.end - block.first) != block.end - block.first)
        return fail(says + file + " holds " + std::to_string(*record.runs) + " runs, where " +
                    (recorded.shard ? "its shard has " : "the sweep has ") +
                    std::to_string(block.end - block.first));
    if (record.version != Version())
        sweep.note = program + ": note: " + path + " was written by " + program + " " +
                     record.version + "; this is " + std::string(Version());
    return sweep;
}

std::string ReadFinishedSweep(const Adapter& adapter, const std::string& path,
                              const FinishedSweep& sweep, const RunEndSink& onRunEnd) {
    const std::string file = Quoted(path);
    int fd = -1;
    if (std::string why = OpenLocked(path, fd); !why.empty()) {
        const Descriptor opened(fd);
        return why;
    }
    const Descriptor opened(fd);
    const SweepPlan plan(adapter.Parameters(), adapter.StatsHeader(), sweep.options,
                         *sweep.options.seed);
    const std::uint64_t every = *RowStep(sweep.record.rows);
    const std::string recordName = Quoted(RecordPath(path));

    Sha256 digest;
    LineReader lines(fd, digest);
    std::string line;
    bool cut = false;
    std::uint64_t lineNumber = 0;
    const auto at = [&](const std::string& why) {
        return file + " line " + std::to_string(lineNumber) + ": " + why;
    };
    if (!lines.Next(line, cut) || cut || line + '\n' != plan.Header())
        return file + " changed while it was read";
    ++lineNumber;
    const std::size_t fields = CsvFieldCount(line);
    const std::string round = SplitCsvLine(line)[kLead + adapter.Parameters().size()];

    const RunBlock block = plan.Block();
    std::uint64_t next = block.first;  // the run whose rows come next
    std::string prefix, nextPrefix = plan.Prefix(next);
    bool inRun = false;
    std::string lastRow;
    std::uint64_t lastRowLine = 0, nextRound = 0, rowsOfRun = 0;
    bool lastOfRun = false;  // the run's last row, kept although short of the next N-th
    const auto endRun = [&]() -> std::string {
        if (!inRun) return {};
        inRun = false;
        const std::string why = onRunEnd(next - 1, SplitCsvLine(lastRow));
        if (why.empty()) return {};
        return file + " line " + std::to_string(lastRowLine) + ": " + why;
    };
    while (lines.Next(line, cut)) {
        ++lineNumber;
        if (cut) return at("cut short: the file ends inside it");
        if (!line.empty() && line.back() == '\r')
            return at("CRLF line ends (\\r\\n), where a sweep writes \\n");
        if (line.find('\r') != std::string::npos) return at("it holds a carriage return");
        if (!(inRun && line.starts_with(prefix))) {
            if (std::string why = endRun(); !why.empty()) return why;
            if (next >= block.end)
                return at("a row after the last run, " + std::to_string(block.end - 1));
            if (!line.starts_with(nextPrefix)) {
                const std::vector<std::string> got = SplitCsvLine(line);
                const std::vector<std::string> want =
                    SplitCsvLine(nextPrefix);  // ends in an empty field
                const auto run = WholeNumber(got[0]);
                if (!run) return at("'" + got[0] + "' is not a run number");
                if (next > block.first && *run < next)
                    return at("run " + got[0] + " again after run " + std::to_string(next - 1) +
                              ": a run repeated");
                if (*run != next)
                    return at("run " + got[0] + " where run " + std::to_string(next) +
                              " comes next: runs missing");
                for (std::size_t i = 1; i + 1 < want.size(); ++i) {
                    const std::string column = i < kLead
                                                   ? std::string(i == 1 ? "replicate" : "seed")
                                                   : adapter.Parameters()[i - kLead].column;
                    const std::string value = i < got.size() ? got[i] : std::string();
                    if (value != want[i])
                        return at("run " + got[0] + "'s " + column + " is " + value + " where " +
                                  recordName + "'s sweep has " + want[i] +
                                  " (the file edited, or the record of another sweep)");
                }
                return at("run " + got[0] + " differs from " + recordName + "'s sweep");
            }
            prefix = std::move(nextPrefix);
            ++next;
            nextPrefix = next < block.end ? plan.Prefix(next) : std::string("\n");
            inRun = true;
            nextRound = 0;
            rowsOfRun = 0;
            lastOfRun = false;
        }
        if (const std::size_t n = CsvFieldCount(line); n != fields)
            return at("it has " + std::to_string(n) + " fields where the header has " +
                      std::to_string(fields));
        const std::string_view stats = std::string_view(line).substr(prefix.size());
        const auto number = WholeNumber(stats.substr(0, stats.find(',')));
        const std::string run = "run " + std::to_string(next - 1);
        if (!number) return at("no " + round + " number where " + run + " has one");
        if (every == 0) {
            if (rowsOfRun > 0)
                return at("a second row of " + run +
                          ", whose record keeps only its last: a row "
                          "repeated or added");
        } else if (*number == 0 && rowsOfRun > 0) {
            return at(run + " starts again: a run repeated");
        } else if (lastOfRun || !(*number == nextRound ||
                                  (every > 1 && rowsOfRun > 0 && *number > nextRound - every &&
                                   *number < nextRound))) {
            return at(round + " " + std::to_string(*number) + " where " + run + " has " +
                      (lastOfRun ? "no more rows" : round + " " + std::to_string(nextRound)) +
                      " next: a row missing, repeated or changed");
        }
        lastOfRun = every > 0 && *number != nextRound;
        nextRound = *number + every;
        ++rowsOfRun;
        lastRow.swap(line);
        lastRowLine = lineNumber;
    }
    if (lines.Failed()) return "cannot read " + file + ": " + std::strerror(errno);
    if (std::string why = endRun(); !why.empty()) return why;
    if (next < block.end) {
        const std::string ends = next == block.first ? std::string("before its first run")
                                                     : "after run " + std::to_string(next - 1);
        const std::string holds = sweep.options.shards > 1
                                      ? "its shard ends with run " + std::to_string(block.end - 1)
                                      : "the sweep has " + std::to_string(plan.Runs()) + " runs";
        return file + " ends " + ends + ", where " + holds + ": cut short since " + recordName +
               " was written";
    }
    if (digest.HexDigest() != sweep.record.sha256)
        return file + " is not the file " + recordName +
               " was written for: its SHA-256 differs (the file changed since the sweep wrote it)";
    return {};
}

}  // namespace common::experiment
