#include "stop_signal.h"

#include <atomic>
#include <csignal>

namespace common::experiment {
namespace {

std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};

extern "C" void OnStopSignal(int signal) {
    requested.store(signal);
}

}  // namespace

StopSignals::StopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // a second signal acts as usual
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
}

void RequestStop(int signal) {
    requested.store(signal);
}
int StopRequested() {
    return requested.load();
}
void ClearStopRequest() {
    requested.store(0);
}

}  // namespace common::experiment
