// toy: the toy program's sweep, for the tests that need a real process (signals, Slurm).
// `toy --sweep ARGS...` sweeps and `toy --summarize SWEEP.csv ...` summarises, as the programs
// do (their reports and dry-run plan too); with TOY_PAUSE_AT=K in the environment, each thread's
// K-th run (counted from 0) waits until the sweep is asked to stop, so a test can signal it
// mid-sweep. With TOY_ADDRESS_ROOM=BYTES, the process's address space is limited to what it uses at
// the start and BYTES more (so that threads cannot be started). With TOY_PAUSE_TASK=K too, only the
// Slurm array task K pauses. With TOY_NO_LABEL=1, the toy's rows lack their text column (label),
// so that --summarize and a plot take every measure.

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sweep/stop_signal.h"
#include "sweep/sweep.h"
#include "sweep/sweep_report.h"
#include "sweep/tests/toy_adapter.h"

namespace {

using common::experiment::Adapter;
using common::experiment::Parameter;
using common::experiment::Runner;
using common::experiment::Settings;

/// The toy with the last column of its rows (label) cut off.
class WithoutLabel : public Adapter {
  public:
    explicit WithoutLabel(const Adapter& toy) : toy_(toy) {}
    std::string_view Program() const override { return toy_.Program(); }
    const std::vector<Parameter>& Parameters() const override { return toy_.Parameters(); }
    common::TableSchema StatsColumns() const override {
        common::TableSchema columns;
        const common::TableSchema whole = toy_.StatsColumns();
        for (std::size_t column = 0; column + 1 < whole.Size(); ++column)
            columns.Add(whole[column].name, whole[column].kind);
        return columns;
    }
    std::unique_ptr<Runner> NewRunner() const override {
        return std::make_unique<Cut>(toy_.NewRunner());
    }
    std::string_view LengthParameter() const override { return toy_.LengthParameter(); }

  private:
    class Cut : public Runner {
      public:
        explicit Cut(std::unique_ptr<Runner> toy) : toy_(std::move(toy)) {}
        void Run(const Settings& settings, std::uint64_t seed, common::TableRows& rows) override {
            whole_.Clear();
            toy_->Run(settings, seed, whole_);
            for (std::size_t row = 0; row < whole_.Size(); ++row) {
                const auto cells = whole_[row];
                for (std::size_t column = 0; column + 1 < cells.Size(); ++column)
                    rows.Text(cells[column]);
                rows.EndRow();
            }
        }

      private:
        std::unique_ptr<Runner> toy_;
        common::TableRows whole_;
    };
    const Adapter& toy_;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace common::experiment;
    const std::string mode = argc < 2 ? std::string() : std::string(argv[1]);
    if (mode != "--sweep" && mode != "--summarize") {
        std::cerr << "toy: use toy --sweep ... or toy --summarize ...\n";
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
    const WithoutLabel withoutLabel(adapter);
    const char* noLabel = std::getenv("TOY_NO_LABEL");
    const Adapter& program = noLabel != nullptr && std::string(noLabel) == "1"
                                 ? static_cast<const Adapter&>(withoutLabel)
                                 : adapter;
    const std::vector<std::string> args(argv + 2, argv + argc), command(argv, argv + argc);
    if (mode == "--summarize")
        return common::RunSummarizeCommand(program, args, command, std::cout, std::cerr);
    return common::RunSweepWithReport(
        program, args, command,
        [](const Adapter& swept, const std::vector<std::string>& sweepArgs, std::ostream& out) {
            return RunSweepCommand(swept, sweepArgs, out, std::cerr);
        },
        std::cout, std::cerr);
}
