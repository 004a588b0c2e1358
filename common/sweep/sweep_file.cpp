#include "sweep/sweep_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <fstream>

#include "core/csv_line.h"
#include "core/quoted.h"

namespace common::experiment {
namespace {

/// The round (step) number that starts `stats`, or nothing.
std::optional<std::uint64_t> LeadingNumber(std::string_view stats) {
    const std::string_view field = stats.substr(0, stats.find(','));
    std::uint64_t value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    if (field.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

/// The run number that starts a row, or nothing.
std::optional<std::uint64_t> RowRun(std::string_view line) {
    return LeadingNumber(line);
}

}  // namespace

std::string NotARegularFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    if (S_ISDIR(info.st_mode)) return Quoted(path) + " is a directory";
    return Quoted(path) + " is not a regular file (" +
           (S_ISFIFO(info.st_mode)   ? "a FIFO"
            : S_ISCHR(info.st_mode)  ? "a character device"
            : S_ISBLK(info.st_mode)  ? "a block device"
            : S_ISSOCK(info.st_mode) ? "a socket"
                                     : "a special file") +
           ")";
}

std::optional<FileScan> ScanSweepFile(const std::string& path, const SweepPlan& plan,
                                      RunBlock block, std::string& error, bool anyFirst,
                                      std::string_view rowsKept) {
    // The rounds a run's rows have: every one (0, 1, 2, ...), every N-th and the last (0, N,
    // 2N, ..., and a last one short of the next), or the last only.
    const bool finalOnly = rowsKept == "final";
    std::uint64_t every = 1;
    if (rowsKept.starts_with("every ")) every = LeadingNumber(rowsKept.substr(6)).value_or(1);
    if (std::string why = NotARegularFile(path); !why.empty()) {
        error = std::move(why);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return FileScan{};
        error = "cannot read " + Quoted(path);
        return std::nullopt;
    }
    std::uint64_t lineNumber = 1;
    const auto fail = [&](const std::string& why) {
        error = Quoted(path) + " line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    const auto other = [&](const std::string& why) {
        error = Quoted(path) + " holds another sweep (" + why + ")";
        return std::nullopt;
    };
    const std::string crlf = "CRLF line ends (\\r\\n), where a sweep writes \\n";

    FileScan scan{.exists = true};
    const std::string& header = plan.Header();
    std::string line;
    std::getline(in, line);
    if (in.eof()) {  // empty, or cut inside the header
        if (!header.starts_with(line)) return other("its header differs");
        scan.size = line.size();
        return scan;
    }
    if (line.ends_with('\r') && line + '\n' == header.substr(0, header.size() - 1) + "\r\n")
        return fail(crlf);
    if (line + '\n' != header) return other("its header differs");
    scan.header = true;
    scan.size = header.size();
    const std::size_t fields = CsvFieldCount(header.substr(0, header.size() - 1));
    // The name of the first stats column ("round", "step"), after the sweep's own columns.
    std::size_t at = 0;
    for (std::size_t i = 1; i < CsvFieldCount(plan.Prefix(block.first)); ++i)
        at = header.find(',', at) + 1;
    const std::string round = header.substr(at, header.find_first_of(",\n", at) - at);

    std::uint64_t offset = header.size();
    std::string currentPrefix, nextPrefix;
    if (!anyFirst) nextPrefix = plan.Prefix(block.first);
    std::uint64_t nextRound = 0, rowsOfRun = 0;
    bool lastOfRun = false;  // the run's last row, kept although short of the next N-th
    while (std::getline(in, line)) {
        if (in.eof()) {  // a last line cut short
            scan.size = offset + line.size();
            break;
        }
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') return fail(crlf);
        if (line.find('\r') != std::string::npos) return fail("it holds a carriage return");
        if (!(scan.any && line.starts_with(currentPrefix))) {
            std::uint64_t candidate = scan.any ? scan.lastRun + 1 : block.first;
            if (!scan.any && anyFirst) {
                const auto run = RowRun(line);
                if (!run || *run < block.first || *run >= block.end)
                    return other("line 2 is no row of this sweep's runs");
                candidate = *run;
                nextPrefix = plan.Prefix(candidate);
            }
            if (candidate >= block.end || !line.starts_with(nextPrefix))
                return other("line " + std::to_string(lineNumber) +
                             " is no row of this sweep's runs in order: another seed, other "
                             "parameters or another block of runs");
            if (!scan.any) scan.firstRun = candidate;
            scan.any = true;
            scan.lastRun = candidate;
            scan.lastRunStart = offset;
            currentPrefix = std::move(nextPrefix);
            nextPrefix = plan.Prefix(candidate + 1);
            nextRound = 0;
            rowsOfRun = 0;
            lastOfRun = false;
        }
        if (const std::size_t n = CsvFieldCount(line); n != fields)
            return fail("it has " + std::to_string(n) + " fields where the header has " +
                        std::to_string(fields));
        const auto number = LeadingNumber(std::string_view(line).substr(currentPrefix.size()));
        const std::string run = "run " + std::to_string(scan.lastRun);
        if (!number) return fail("no " + round + " number where " + run + " has one");
        if (finalOnly) {
            if (rowsOfRun > 0)
                return fail("a second row of " + run +
                            ", which keeps only its last: a row "
                            "repeated or changed");
        } else if (lastOfRun || !(*number == nextRound ||
                                  (every > 1 && rowsOfRun > 0 && *number > nextRound - every &&
                                   *number < nextRound))) {
            return fail(round + " " + std::to_string(*number) + " where " + run + " has " +
                        (lastOfRun ? "no more rows" : round + " " + std::to_string(nextRound)) +
                        " next: a row missing, repeated or changed");
        }
        lastOfRun = *number != nextRound;
        nextRound = *number + every;
        ++rowsOfRun;
        offset += line.size() + 1;
        scan.size = offset;
    }
    if (in.bad()) {
        error = "cannot read " + Quoted(path);
        return std::nullopt;
    }
    scan.wholeBytes = offset;
    return scan;
}

std::optional<ResumePoint> FindResumePoint(const std::string& path, const SweepPlan& plan,
                                           std::string& error, std::string_view rowsKept) {
    const auto scan = ScanSweepFile(path, plan, plan.Block(), error, false, rowsKept);
    if (!scan) {
        error += "; it is left as it is";
        return std::nullopt;
    }
    if (!scan->header)
        return ResumePoint{.keep = 0, .next = plan.Block().first, .writeHeader = true};
    if (!scan->any) return ResumePoint{.keep = plan.Header().size(), .next = plan.Block().first};
    return ResumePoint{.keep = scan->lastRunStart, .next = scan->lastRun};
}

}  // namespace common::experiment
