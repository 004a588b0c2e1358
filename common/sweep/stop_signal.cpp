#include "sweep/stop_signal.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

namespace common::experiment {
namespace {

std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};
struct sigaction previousHangUp {};

// What a second signal says before it ends the program, kept where the handler can write it
// without allocating.
char secondMessage[1024];
std::size_t secondLength = 0;

extern "C" void OnStopSignal(int signal) {
    if (requested.load() == 0) {
        requested.store(signal);
        return;
    }
    // A second signal: say what the file holds, then end as the signal ends a program.
    if (secondLength > 0 && ::write(STDERR_FILENO, secondMessage, secondLength) < 0) {
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

StopSignals::StopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
    // A closed terminal or SSH session hangs up: the runs in hand are kept as for SIGTERM.
    sigaction(SIGHUP, &action, &previousHangUp);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
    sigaction(SIGHUP, &previousHangUp, nullptr);
}

void SetSecondSignalMessage(std::string_view message) {
    secondLength = std::min(message.size(), sizeof secondMessage);
    std::memcpy(secondMessage, message.data(), secondLength);
}

void RequestStop(int signal) {
    requested.store(signal);
}
const char* StopSignalName(int signal) {
    return signal == SIGINT ? "Ctrl-C" : signal == SIGHUP ? "SIGHUP" : "SIGTERM";
}
int StopRequested() {
    return requested.load();
}
void ClearStopRequest() {
    requested.store(0);
}

}  // namespace common::experiment
