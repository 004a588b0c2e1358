#include "io/output_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <utility>
#include <vector>

#include "core/quoted.h"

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

// The kernel's own files (/proc, /sys and their kin): they take what is written where they
// are, and nothing can be made beside them.
bool OnKernelFileSystem(const std::string& path) {
    struct statfs info {};
    if (::statfs(path.c_str(), &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case BPF_FS_MAGIC:
        case EFIVARFS_MAGIC:
        case PSTOREFS_MAGIC:
        case DEVPTS_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}

// N of /proc/self/fd/N (or /proc/PID/fd/N of this process, /dev/fd/N): the descriptor the
// kernel's link stands for; else -1.
int DescriptorNamed(const std::string& path) {
    for (const std::string& folder :
         {std::string("/proc/self/fd/"), std::string("/proc/thread-self/fd/"),
          "/proc/" + std::to_string(::getpid()) + "/fd/", std::string("/dev/fd/")}) {
        if (!path.starts_with(folder) || path.size() == folder.size() ||
            path.size() > folder.size() + 9)
            continue;
        int fd = 0;
        for (const char c : std::string_view(path).substr(folder.size())) {
            if (c < '0' || c > '9') return -1;
            fd = fd * 10 + (c - '0');
        }
        return fd;
    }
    return -1;
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Opens PATH.partial (made when missing) and takes its lock. A partial file that another
// process removed between our opening and locking it (a stale one cleaned) is opened again.
// Returns the descriptor, -1 with errno set, or -2 when a live process holds it.
int OpenLockedPartial(const std::string& partial) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return -1;
        if (!Lock(fd)) {
            ::close(fd);
            return -2;
        }
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) == 0 && ::stat(partial.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// Removes the file `partial` when no live process holds its lock.
void RemoveIfStale(const std::string& partial) {
    const int fd = ::open(partial.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && Lock(fd)) {
        struct stat named {};
        if (::lstat(partial.c_str(), &named) == 0 && named.st_dev == info.st_dev &&
            named.st_ino == info.st_ino)
            ::unlink(partial.c_str());
    }
    ::close(fd);
}

// What makes two outputs one file: for a file written whole its place once links are followed
// (the folders resolved too), for one written as it is the device or pipe itself.
std::string SameFileKey(const std::string& path) {
    const OutputTarget target = ResolveOutput(path);
    if (target.asItIs) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0)
            return "device " + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) +
                   ":" + std::to_string(info.st_rdev);
    }
    std::error_code error;
    const auto absolute = std::filesystem::absolute(target.path, error).lexically_normal();
    const auto canonical = std::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute : canonical).string();
}

// Opens an output written as it is. A descriptor of ours (/dev/stdout) is copied: the copy
// shares the place it writes at, so the output follows what is written there already (a log
// redirected to a file) instead of writing over it from the start.
int OpenAsItIs(const OutputTarget& target) {
    return target.descriptor >= 0 ? ::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 3)
                                  : ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC);
}

// The run outputs waiting for their records (HoldRunOutputs).
std::atomic<bool> holding{false};
std::vector<HeldOutput>& Held() {
    static std::vector<HeldOutput> held;
    return held;
}

}  // namespace

OutputTarget ResolveOutput(const std::string& path) {
    OutputTarget target;
    target.path = path;
    for (int link = 0; link < 40; ++link) {
        struct stat info {};
        if (::lstat(target.path.c_str(), &info) != 0) {
            // Nothing there yet: made there (a link that leads nowhere yet makes its target).
            if (errno != ENOENT) target.error = errno;
            return target;
        }
        if (!S_ISLNK(info.st_mode)) {
            target.exists = true;
            if (S_ISDIR(info.st_mode)) {
                target.error = EISDIR;
            } else if (!S_ISREG(info.st_mode) || OnKernelFileSystem(target.path)) {
                target.asItIs = true;
                target.path = path;
            }
            return target;
        }
        // A link of the kernel's (/dev/stdout leads to /proc/self/fd/1, which stands for an open
        // file, even one deleted or a pipe): opened as it is.
        const std::string folder = Folder(target.path);
        if (OnKernelFileSystem(folder)) {
            struct stat reached {};
            target.exists = ::stat(path.c_str(), &reached) == 0;
            target.asItIs = true;
            target.descriptor = DescriptorNamed(target.path);
            target.path = path;
            return target;
        }
        std::string to(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(target.path.c_str(), to.data(), to.size());
        if (n < 0) {
            target.error = errno;
            return target;
        }
        to.resize(static_cast<std::size_t>(n));
        if (!to.starts_with('/') && folder != ".") to = (folder == "/" ? "" : folder) + "/" + to;
        target.path = std::move(to);
    }
    target.error = ELOOP;
    return target;
}

std::string OutputsClash(const std::vector<std::pair<std::string, std::string>>& outputs) {
    struct Names {
        const std::pair<std::string, std::string>* output;
        std::string data;
        // The files it makes beside itself, with what each is.
        std::vector<std::pair<std::string, std::string>> beside;
    };
    std::vector<Names> all;
    for (const auto& output : outputs) {
        if (output.second.empty() || output.second == "-") continue;
        Names names{&output, SameFileKey(output.second), {}};
        if (!ResolveOutput(output.second).asItIs) {
            const std::string record = output.second + ".json";
            const std::string recordKey = SameFileKey(record);
            names.beside = {{names.data + ".partial", "the temporary file"},
                            {recordKey, "the record"},
                            {recordKey + ".partial", "the record's temporary file"}};
        }
        all.push_back(std::move(names));
    }
    const auto named = [](const Names& names) {
        return names.output->first + " " + Quoted(names.output->second);
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = 0; j < all.size(); ++j) {
            if (i == j) continue;
            if (i < j && all[i].data == all[j].data)
                return "two outputs name the same file " + Quoted(all[j].output->second);
            for (const auto& [beside, what] : all[i].beside) {
                if (beside == all[j].data) {
                    return named(all[j]) + " is the name of " + what + " of " + named(all[i]) +
                           "; choose another name";
                }
            }
        }
    }
    return {};
}

std::string ExistingOutput(std::string_view option, const std::string& path) {
    if (path.empty() || path == "-") return {};
    RemoveStalePartials(path);
    const OutputTarget target = ResolveOutput(path);
    if (target.asItIs || !target.exists || target.error != 0) return {};
    return std::string(option) + " " + Quoted(path) +
           " exists; give --overwrite to replace it or choose another name";
}

void RemoveStalePartials(const std::string& path) {
    if (path.empty() || path == "-") return;
    for (const std::string& name : {path, path + ".json"}) {
        const OutputTarget target = ResolveOutput(name);
        if (!target.asItIs && target.error == 0) RemoveIfStale(target.path + ".partial");
    }
}

void HoldRunOutputs(bool hold) {
    holding = hold;
}

bool RunOutputsHeld() {
    return holding;
}

void HoldRunOutput(HeldOutput held) {
    Held().push_back(std::move(held));
}

std::vector<HeldOutput> TakeHeldRunOutputs() {
    std::vector<HeldOutput> taken = std::move(Held());
    Held().clear();
    return taken;
}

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

OutputFile::OutputFile(std::string_view program, std::string_view what, std::string path,
                       bool overwrite)
    : path_(std::move(path)), overwrite_(overwrite), program_(program), what_(what) {}

std::optional<OutputFile> OutputFile::Replace(const std::string& path, bool overwrite,
                                              std::string& error, bool* busy) {
    if (busy) *busy = false;
    ::signal(SIGXFSZ, SIG_IGN);  // a file size limit fails the write instead of ending us
    const OutputTarget target = ResolveOutput(path);
    if (target.error != 0) {
        error = Reason(target.error);
        return std::nullopt;
    }
    if (target.asItIs) {
        const int fd = OpenAsItIs(target);
        if (fd < 0) {
            error = Reason(errno);
            return std::nullopt;
        }
        return OutputFile(Kind::kAsItIs, fd, path);
    }
    const HeldStopSignals held;  // from the partial file's making to its registration
    OutputFile file(Kind::kWhole, -1, path);
    file.overwrite_ = overwrite;
    file.target_ = target.path;
    const std::string partial = target.path + ".partial";
    file.fd_ = OpenLockedPartial(partial);
    if (file.fd_ == -2) {
        file.fd_ = -1;
        if (busy) *busy = true;
        error = InUse(path);
        return std::nullopt;  // the other process's: left alone
    }
    if (file.fd_ < 0) {
        error = Reason(errno);
        return std::nullopt;
    }
    file.partial_ = partial;
    if (!overwrite && ::access(target.path.c_str(), F_OK) == 0) {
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
    const OutputTarget target = ResolveOutput(path);
    const bool special = target.asItIs;
    const std::string& where = target.path;  // through a link, its target
    const int fd = special ? OpenAsItIs(target)
                           : ::open(where.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        // Say so when another process writes it: --resume would be refused as well.
        const int existing = ::open(where.c_str(), O_RDONLY | O_CLOEXEC);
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
    const OutputTarget target = ResolveOutput(path);
    const int fd = ::open(target.path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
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
    target_ = std::move(other.target_);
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

bool OutputFile::Complete(std::string& error) {
    Flush();
    if (!failed_) return true;
    error = failure_;
    return false;
}

int OutputFile::PutInPlace() {
    if (overwrite_) return ::rename(partial_.c_str(), target_.c_str());
    // Never over a file that appeared meanwhile.
    int status =
        ::renameat2(AT_FDCWD, partial_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
    if (status != 0 && errno == EINVAL) {  // a file system without it
        status = ::link(partial_.c_str(), target_.c_str());
        if (status == 0) ::unlink(partial_.c_str());
    }
    return status;
}

bool OutputFile::CloseInPlace(std::string& error) {
    partial_.clear();
    Unregister(slot_);
    const int fd = std::exchange(fd_, -1);
    if (fd >= 0 && ::close(fd) != 0 && kind_ == Kind::kWhole) {
        error = Reason(errno);
        ::unlink(target_.c_str());
        return false;
    }
    return true;
}

bool OutputFile::Commit(std::string& error) {
    if (!Complete(error)) {
        Discard();
        return false;
    }
    if (kind_ == Kind::kStandardOutput) return true;
    if (kind_ == Kind::kWhole && PutInPlace() != 0) {
        error = Reason(errno);
        Discard();
        return false;
    }
    return CloseInPlace(error);
}

bool OutputFile::CommitPair(OutputFile& data, OutputFile& record, std::string& error) {
    if (!data.Complete(error) || !record.Complete(error)) {
        data.Discard();
        record.Discard();
        return false;
    }
    if (data.kind_ != Kind::kWhole) {
        record.Discard();
        return data.Commit(error);
    }
    if (record.kind_ != Kind::kWhole) {
        // A record that goes to a device, as its name leads there: written, the file put in place.
        std::string recordError;
        record.Commit(recordError);
        return data.Commit(error);
    }
    {
        const HeldStopSignals held;
        if (!data.overwrite_ && ::access(data.target_.c_str(), F_OK) == 0) {
            // Another's file appeared meanwhile: it keeps its record.
            error = Quoted(data.path_) + " exists by now and is not overwritten";
            data.Discard();
            record.Discard();
            return false;
        }
        // The old record first: a kill from here on leaves the file without a record at worst.
        if (::unlink(record.target_.c_str()) != 0 && errno != ENOENT) {
            error = "cannot remove the old record " + Quoted(record.path_) + ": " + Reason(errno);
            data.Discard();
            record.Discard();
            return false;
        }
        if (data.PutInPlace() != 0) {
            error = Reason(errno);
            data.Discard();
            record.Discard();
            return false;
        }
        if (record.PutInPlace() != 0) {
            error = "cannot put the record " + Quoted(record.path_) + " in place: " + Reason(errno);
            std::string closing;
            data.CloseInPlace(closing);
            record.Discard();
            return false;
        }
        // Taken from the signal handler's list while the signals are still held.
        std::string recordError;
        record.CloseInPlace(recordError);
        return data.CloseInPlace(error);
    }
}

bool OutputFile::Open(std::ostream& err) {
    std::string error;
    bool busy = false;
    auto file = Replace(path_, overwrite_, error, &busy);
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
    if (RunOutputsHeld() && !program_.empty()) {
        // Put in place later, with its record.
        if (Complete(error)) {
            std::string what = what_;
            HoldRunOutput(HeldOutput{std::move(*this), std::move(what), {}});
            return true;
        }
        Discard();
    } else if (Commit(error)) {
        return true;
    }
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
