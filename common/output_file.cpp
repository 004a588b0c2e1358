#include "output_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <streambuf>
#include <utility>
#include <vector>

#include "command_line.h"

namespace common {
namespace {

// The files being written whole, for the signal handler to remove. A slot holds a path made
// with strdup, or nullptr.
constexpr int kSlots = 64;
std::array<std::atomic<char*>, kSlots> partials{};
std::atomic<bool> handlerInstalled{false};

extern "C" void RemovePartialsAndDie(int signal) {
    for (auto& slot : partials)
        if (const char* path = slot.load()) ::unlink(path);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Installs the handler for the signals whose handling is still the default (a sweep's own
// handler, which stops between runs, is left in place: its caller discards the file).
void InstallHandler() {
    if (handlerInstalled.exchange(true)) return;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = RemovePartialsAndDie;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

int Register(const std::string& path) {
    InstallHandler();
    char* copy = ::strdup(path.c_str());
    for (int i = 0; i < kSlots; ++i) {
        char* expected = nullptr;
        if (partials[static_cast<std::size_t>(i)].compare_exchange_strong(expected, copy)) return i;
    }
    std::free(copy);  // more files at once than slots: a signal leaves this one behind
    return -1;
}

// Holds SIGINT, SIGTERM and SIGHUP back from the calling thread while it lives, so that a
// partial file is never made without being registered for the handler to remove: a signal that
// arrives meanwhile is delivered when the file is registered (or gone).
class HeldStopSignals {
  public:
    HeldStopSignals() {
        sigset_t stop;
        sigemptyset(&stop);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stop, signal);
        ::pthread_sigmask(SIG_BLOCK, &stop, &before_);
    }
    ~HeldStopSignals() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    HeldStopSignals(const HeldStopSignals&) = delete;
    HeldStopSignals& operator=(const HeldStopSignals&) = delete;

  private:
    sigset_t before_{};
};

void Unregister(int& slot) {
    if (slot < 0) return;
    std::free(partials[static_cast<std::size_t>(slot)].exchange(nullptr));
    slot = -1;
}

std::string Reason(int error) {
    return std::strerror(error);
}

// Takes the lock of an open file without waiting; false when another process holds it.
bool Lock(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

std::string InUse(const std::string& path) {
    return Quoted(path) + " is being written by another process";
}

// A device or a pipe (not a regular file, not a directory).
bool IsSpecial(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

}  // namespace

/// The stream's buffer: collects the text and hands it to Append in large pieces.
class OutputFile::Buffer : public std::streambuf {
  public:
    explicit Buffer(OutputFile& file) : file_(file), space_(1 << 16) {
        setp(space_.data(), space_.data() + space_.size());
    }
    bool Drain() {
        const auto n = static_cast<std::size_t>(pptr() - pbase());
        setp(space_.data(), space_.data() + space_.size());
        std::string error;
        return n == 0 || file_.Append(std::string_view(space_.data(), n), error);
    }

  protected:
    int_type overflow(int_type c) override {
        if (!Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain() ? 0 : -1; }

  private:
    OutputFile& file_;
    std::vector<char> space_;
};

OutputFile::OutputFile(Kind kind, int fd, std::string path)
    : kind_(kind), fd_(fd), path_(std::move(path)) {}

OutputFile::OutputFile(std::string_view program, std::string_view what, std::string path)
    : path_(std::move(path)), program_(program), what_(what) {}

std::optional<OutputFile> OutputFile::Replace(const std::string& path, bool overwrite,
                                              std::string& error, bool* busy) {
    if (busy) *busy = false;
    ::signal(SIGXFSZ, SIG_IGN);  // a file size limit fails the write instead of ending us
    if (overwrite && IsSpecial(path)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            error = Reason(errno);
            return std::nullopt;
        }
        return OutputFile(Kind::kAsItIs, fd, path);
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error = Reason(EISDIR);
        return std::nullopt;
    }
    const HeldStopSignals held;  // from the partial file's making to its registration
    OutputFile file(Kind::kWhole, -1, path);
    file.overwrite_ = overwrite;
    file.partial_ = path + ".partial";
    file.fd_ = ::open(file.partial_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (file.fd_ < 0) {
        error = Reason(errno);
        return std::nullopt;
    }
    if (!Lock(file.fd_)) {
        if (busy) *busy = true;
        error = InUse(path);
        file.partial_.clear();  // the other process's
        return std::nullopt;
    }
    if (!overwrite && ::access(path.c_str(), F_OK) == 0) {
        error = Quoted(path) + " exists and is not overwritten; remove it or choose another --out";
        if (busy) *busy = true;
        return std::nullopt;  // the destructor removes the partial file
    }
    if (::ftruncate(file.fd_, 0) != 0) {  // left by a process that was killed
        error = Reason(errno);
        return std::nullopt;
    }
    file.slot_ = Register(file.partial_);
    return file;
}

std::optional<OutputFile> OutputFile::Create(const std::string& path, std::string& error,
                                             bool* busy) {
    if (busy) *busy = false;
    ::signal(SIGXFSZ, SIG_IGN);
    const bool special = IsSpecial(path);
    const int fd = special ? ::open(path.c_str(), O_WRONLY | O_CLOEXEC)
                           : ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        // Say so when another process writes it: --resume would be refused as well.
        const int existing = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const bool inUse = existing >= 0 && !Lock(existing);
        if (existing >= 0) ::close(existing);
        if (busy) *busy = inUse;
        error = inUse ? InUse(path)
                      : Quoted(path) + " exists; continue it with --resume or choose another --out";
        return std::nullopt;
    }
    if (fd < 0) {
        error = "cannot create " + Quoted(path) + ": " + Reason(errno);
        return std::nullopt;
    }
    if (special) return OutputFile(Kind::kAsItIs, fd, path);
    if (!Lock(fd)) {  // a --resume of another process took it between our creating and locking
        ::close(fd);
        if (busy) *busy = true;
        error = InUse(path);
        return std::nullopt;
    }
    return OutputFile(Kind::kAppended, fd, path);
}

std::optional<OutputFile> OutputFile::Continue(const std::string& path, std::string& error,
                                               bool* busy) {
    if (busy) *busy = false;
    ::signal(SIGXFSZ, SIG_IGN);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = "cannot continue " + Quoted(path) + ": " + Reason(errno);
        return std::nullopt;
    }
    if (!Lock(fd)) {
        ::close(fd);
        if (busy) *busy = true;
        error = InUse(path);
        return std::nullopt;
    }
    return OutputFile(Kind::kAppended, fd, path);
}

OutputFile OutputFile::StandardOutput() {
    return OutputFile(Kind::kStandardOutput, STDOUT_FILENO, "-");
}

OutputFile::OutputFile(OutputFile&& other) noexcept {
    *this = std::move(other);
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this == &other) return *this;
    Discard();
    kind_ = other.kind_;
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    partial_ = std::exchange(other.partial_, {});
    overwrite_ = other.overwrite_;
    slot_ = std::exchange(other.slot_, -1);
    size_ = other.size_;
    failed_ = other.failed_;
    failure_ = std::move(other.failure_);
    program_ = std::move(other.program_);
    what_ = std::move(other.what_);
    stream_.reset();  // a stream points at its file: never moved
    buffer_.reset();
    other.stream_.reset();
    other.buffer_.reset();
    return *this;
}

OutputFile::~OutputFile() {
    stream_.reset();
    buffer_.reset();
    Discard();
}

void OutputFile::Discard() {
    if (!partial_.empty()) ::unlink(partial_.c_str());
    partial_.clear();
    Unregister(slot_);
    if (fd_ >= 0 && kind_ != Kind::kStandardOutput) ::close(fd_);
    fd_ = -1;
}

std::string OutputFile::Name() const {
    return kind_ == Kind::kStandardOutput ? std::string("standard output") : Quoted(path_);
}

bool OutputFile::CutTo(std::uint64_t keep, std::string& error) {
    if (::ftruncate(fd_, static_cast<off_t>(keep)) != 0 ||
        ::lseek(fd_, static_cast<off_t>(keep), SEEK_SET) < 0) {
        error = "cannot continue " + Quoted(path_) + ": " + Reason(errno);
        return false;
    }
    size_ = keep;
    return true;
}

bool OutputFile::Append(std::string_view text, std::string& error) {
    if (failed_) {
        error = failure_;
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? Reason(errno) : "nothing written";
            if (kind_ == Kind::kAppended) {
                // Back to the last whole piece, which is where the next write goes.
                if (::ftruncate(fd_, static_cast<off_t>(size_)) == 0)
                    ::lseek(fd_, static_cast<off_t>(size_), SEEK_SET);
            } else {
                failed_ = true;
                failure_ = error;
            }
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    size_ += text.size();
    return true;
}

void OutputFile::Flush() {
    if (stream_ && !stream_->flush()) {
        if (!failed_) failure_ = "write failed";
        failed_ = true;
    }
}

bool OutputFile::Commit(std::string& error) {
    Flush();
    if (failed_) {
        error = failure_;
        Discard();
        return false;
    }
    if (kind_ == Kind::kStandardOutput) return true;
    if (kind_ == Kind::kWhole) {
        int status = 0;
        if (overwrite_) {
            status = ::rename(partial_.c_str(), path_.c_str());
        } else {
            // Never over a file that appeared meanwhile.
            status =
                ::renameat2(AT_FDCWD, partial_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE);
            if (status != 0 && errno == EINVAL) {  // a file system without it
                status = ::link(partial_.c_str(), path_.c_str());
                if (status == 0) ::unlink(partial_.c_str());
            }
        }
        if (status != 0) {
            error = Reason(errno);
            Discard();
            return false;
        }
        partial_.clear();
        Unregister(slot_);
    }
    const int fd = std::exchange(fd_, -1);
    if (fd >= 0 && ::close(fd) != 0 && kind_ == Kind::kWhole) {
        error = Reason(errno);
        ::unlink(path_.c_str());
        return false;
    }
    return true;
}

bool OutputFile::Open(std::ostream& err) {
    std::string error;
    bool busy = false;
    auto file = Replace(path_, true, error, &busy);
    if (!file) {
        err << program_ << ": "
            << (busy ? error : "cannot write the " + what_ + " to " + Quoted(path_) + ": " + error)
            << '\n';
        return false;
    }
    std::string program = std::move(program_), what = std::move(what_);
    *this = std::move(*file);
    program_ = std::move(program);
    what_ = std::move(what);
    return true;
}

std::ostream& OutputFile::Stream() {
    if (!stream_) {
        buffer_ = std::make_unique<Buffer>(*this);
        stream_ = std::make_unique<std::ostream>(buffer_.get());
    }
    return *stream_;
}

bool OutputFile::Close(std::ostream& err) {
    std::string error;
    if (Commit(error)) return true;
    err << program_ << ": writing the " << what_ << " to " << Quoted(path_) << " failed: " << error
        << (kind_ == Kind::kWhole ? "; the file was not written" : "; the file is incomplete")
        << '\n';
    return false;
}

void GuardStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {  // cannot happen while fd is the lowest free number
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
    ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace common
