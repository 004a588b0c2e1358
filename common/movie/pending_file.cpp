#include "movie/pending_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <string_view>

namespace common {

namespace {

// The temporary files that a signal ending the program removes: fixed storage, so that the
// handler only reads memory and calls unlink, both safe in a signal handler.
constexpr std::size_t kSlots = 8;
std::array<std::array<char, PATH_MAX>, kSlots> gNames{};
std::array<std::atomic<bool>, kSlots> gActive{};  // read by the handler
std::array<bool, kSlots> gClaimed{};              // under gSlotsMutex
std::mutex gSlotsMutex;
std::mutex gInstallMutex;
bool gInstalled = false;
constexpr std::array<int, 3> kEndingSignals{SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, kEndingSignals.size()> gPrevious{};

void RemoveAndEnd(int signal) {
    for (std::size_t i = 0; i < kSlots; ++i)
        if (gActive[i].load()) unlink(gNames[i].data());
    // End as the signal would have without us.
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        if (kEndingSignals[i] == signal) sigaction(signal, &gPrevious[i], nullptr);
    raise(signal);
}

/// Installs the handler for the ending signals that still have their default action.
void InstallOnce() {
    std::lock_guard lock(gInstallMutex);
    if (gInstalled) return;
    gInstalled = true;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        struct sigaction current {};
        if (sigaction(kEndingSignals[i], nullptr, &current) != 0) continue;
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction ours {};
        ours.sa_handler = RemoveAndEnd;
        sigemptyset(&ours.sa_mask);
        for (int other : kEndingSignals) sigaddset(&ours.sa_mask, other);
        sigaction(kEndingSignals[i], &ours, &gPrevious[i]);
    }
}

int TakeSlot(const std::string& name) {
    if (name.size() >= PATH_MAX) return -1;
    std::lock_guard lock(gSlotsMutex);
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (gClaimed[i]) continue;
        gClaimed[i] = true;
        std::memcpy(gNames[i].data(), name.c_str(), name.size() + 1);
        gActive[i].store(true);
        return static_cast<int>(i);
    }
    return -1;
}

void FreeSlot(int slot) {
    if (slot < 0) return;
    const auto i = static_cast<std::size_t>(slot);
    gActive[i].store(false);
    std::lock_guard lock(gSlotsMutex);
    gClaimed[i] = false;
}

}  // namespace

PendingFile::PendingFile(std::string path) : path_(std::move(path)) {}

PendingFile::~PendingFile() {
    Discard();
}

bool PendingFile::Create(std::string& error) {
    Discard();
    struct stat status {};
    if (stat(path_.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        error = "it is a folder";
        return false;
    }
    InstallOnce();
    // Created with the mode any new file gets (0666 less the umask), under a name no one else
    // holds.
    static std::atomic<unsigned> counter{0};
    std::random_device entropy;
    int descriptor = -1;
    std::string name;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".part-%u-%06x", static_cast<unsigned>(getpid()),
                      (entropy() ^ counter.fetch_add(1)) & 0xFFFFFFu);
        name = path_ + suffix;
        // Known to the signal handler before it exists, so no signal finds it unknown.
        slot_ = TakeSlot(name);
        descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            const int reason = errno;
            FreeSlot(slot_);
            slot_ = -1;
            errno = reason;
            if (reason != EEXIST) break;
        }
    }
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    close(descriptor);
    temporary_ = name;
    return true;
}

bool PendingFile::Commit(std::string& error) {
    if (temporary_.empty()) {
        error = "nothing was written";
        return false;
    }
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        error = std::strerror(errno);
        Discard();
        return false;
    }
    FreeSlot(slot_);
    slot_ = -1;
    temporary_.clear();
    return true;
}

void PendingFile::Discard() {
    if (temporary_.empty()) return;
    unlink(temporary_.c_str());
    FreeSlot(slot_);
    slot_ = -1;
    temporary_.clear();
}

}  // namespace common
