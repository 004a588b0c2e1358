// toy: the toy program's sweep, for the tests that need a real process (signals, Slurm).
// `toy --sweep ARGS...` sweeps; with TOY_PAUSE_AT=K in the environment, each thread's K-th run
// (counted from 0) waits until the sweep is asked to stop, so a test can signal it mid-sweep.
// With TOY_ADDRESS_ROOM=BYTES, the process's address space is limited to what it uses at the
// start and BYTES more (so that threads cannot be started). With TOY_PAUSE_TASK=K too, only the
// Slurm array task K pauses.

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "sweep/stop_signal.h"
#include "sweep/sweep.h"
#include "sweep/tests/toy_adapter.h"

int main(int argc, char** argv) {
    using namespace common::experiment;
    if (argc < 2 || std::string(argv[1]) != "--sweep") {
        std::cerr << "toy: use toy --sweep ...\n";
        return 2;
    }
    if (const char* room = std::getenv("TOY_ADDRESS_ROOM")) {
        std::uint64_t used = 0;
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("VmSize:"))
                used = std::strtoull(line.c_str() + 7, nullptr, 10) * 1024;
        const std::uint64_t limit = used + std::strtoull(room, nullptr, 10);
        const rlimit address{limit, limit};
        if (used == 0 || ::setrlimit(RLIMIT_AS, &address) != 0) return 3;
    }
    testing::ToyAdapter adapter;
    // With TOY_PAUSE_TASK=K as well, only Slurm's array task K pauses.
    const char* pauseTask = std::getenv("TOY_PAUSE_TASK");
    const char* task = std::getenv("SLURM_ARRAY_TASK_ID");
    const bool thisTask =
        pauseTask == nullptr || (task != nullptr && std::string(task) == pauseTask);
    if (const char* pause = std::getenv("TOY_PAUSE_AT"); pause != nullptr && thisTask) {
        const long at = std::strtol(pause, nullptr, 10);
        adapter.onRun = [at] {
            thread_local long runs = 0;
            if (runs++ != at) return;
            while (!StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        };
    }
    return RunSweepCommand(adapter, std::vector<std::string>(argv + 2, argv + argc), std::cout,
                           std::cerr);
}
