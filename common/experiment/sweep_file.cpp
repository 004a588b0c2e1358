#include "sweep_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace common::experiment {

std::optional<OutputFile> OutputFile::Create(const std::string& path, std::string& error) {
    // A device or a pipe (/dev/null, a process substitution's /dev/fd/N) is written as it is.
    struct stat info {};
    const bool special =
        ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
    const int fd = special ? ::open(path.c_str(), O_WRONLY | O_CLOEXEC)
                           : ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (special && fd >= 0) return OutputFile(fd, false, 0, true);
    if (fd < 0) {
        error = errno == EEXIST
                    ? path + " exists; continue it with --resume or choose another --out"
                    : "cannot create " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return OutputFile(fd, true, 0, false);
}

std::optional<OutputFile> OutputFile::Continue(const std::string& path, std::uint64_t keep,
                                               std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(keep)) != 0 || ::lseek(fd, 0, SEEK_END) < 0) {
        error = "cannot continue " + path + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return std::nullopt;
    }
    return OutputFile(fd, true, keep, false);
}

OutputFile OutputFile::StandardOutput() {
    return OutputFile(STDOUT_FILENO, false, 0, false);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(other.fd_), owned_(other.owned_), size_(other.size_), closes_(other.closes_) {
    other.closes_ = false;
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        if (closes_) ::close(fd_);
        fd_ = other.fd_;
        owned_ = other.owned_;
        size_ = other.size_;
        closes_ = other.closes_;
        other.closes_ = false;
    }
    return *this;
}

OutputFile::~OutputFile() {
    if (closes_) ::close(fd_);
}

bool OutputFile::Append(std::string_view text, std::string& error) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing written";
            if (owned_ && ::ftruncate(fd_, static_cast<off_t>(size_)) == 0)
                ::lseek(fd_, 0, SEEK_END);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    size_ += text.size();
    return true;
}

std::optional<FileScan> ScanSweepFile(const std::string& path, const SweepPlan& plan,
                                      RunBlock block, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return FileScan{};
        error = "cannot read " + path;
        return std::nullopt;
    }
    const auto other = [&](const std::string& why) {
        error = path + " holds another sweep (" + why + ")";
        return std::nullopt;
    };

    FileScan scan{.exists = true};
    std::string line;
    std::getline(in, line);
    if (in.eof()) {  // empty, or cut inside the header
        if (!plan.Header().starts_with(line)) return other("its header differs");
        scan.size = line.size();
        return scan;
    }
    if (line + '\n' != plan.Header()) return other("its header differs");
    scan.header = true;
    scan.size = plan.Header().size();

    std::uint64_t offset = plan.Header().size();
    std::uint64_t lineNumber = 1;
    std::string currentPrefix, nextPrefix = plan.Prefix(block.first);
    while (std::getline(in, line)) {
        if (in.eof()) {  // a last line cut short
            scan.size = offset + line.size();
            break;
        }
        ++lineNumber;
        if (!(scan.any && line.starts_with(currentPrefix))) {
            const std::uint64_t candidate = scan.any ? scan.lastRun + 1 : block.first;
            if (candidate >= block.end || !line.starts_with(nextPrefix))
                return other("line " + std::to_string(lineNumber) +
                             " is no row of this sweep's runs in order: another seed, other "
                             "parameters or another block of runs");
            scan.any = true;
            scan.lastRun = candidate;
            scan.lastRunStart = offset;
            currentPrefix = std::move(nextPrefix);
            nextPrefix = plan.Prefix(candidate + 1);
        }
        offset += line.size() + 1;
        scan.size = offset;
    }
    if (in.bad()) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    scan.wholeBytes = offset;
    return scan;
}

std::optional<ResumePoint> FindResumePoint(const std::string& path, const SweepPlan& plan,
                                           std::string& error) {
    const auto scan = ScanSweepFile(path, plan, plan.Block(), error);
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
