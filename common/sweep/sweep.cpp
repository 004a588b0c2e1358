#include "sweep/sweep.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <exception>
#include <iostream>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>

#include "core/quoted.h"
#include "io/output_file.h"
#include "sweep/merge.h"
#include "sweep/progress.h"
#include "sweep/record_check.h"
#include "sweep/run_rows.h"
#include "sweep/stop_signal.h"
#include "sweep/sweep_check.h"
#include "sweep/sweep_file.h"
#include "sweep/sweep_options.h"
#include "sweep/sweep_plan.h"
#include "sweep/sweep_record.h"

namespace common::experiment {

namespace {

/// The runs between the threads that do them and the file that takes them in run order. Each
/// thread takes the next run in turn, but never more than `window` runs ahead of the file, so
/// memory stays bounded however uneven the runs are. The thread that finishes the run the file
/// waits for writes it, and every finished run after it: no hand-over to a writer thread, which
/// on a busy machine would wait for a core at every run.
struct Queue {
    std::mutex mutex;
    std::condition_variable runsWanted;  // a run was written, or the sweep ends
    std::condition_variable ended;       // a thread ended
    OutputFile* file = nullptr;
    std::uint64_t next = 0;     // the next run to take
    std::uint64_t written = 0;  // the next run to write
    std::uint64_t end = 0;
    std::vector<TableRows> slots;  // run % size: its rows, once done
    std::vector<char> done;
    bool writing = false;  // a thread is writing
    unsigned working = 0;  // threads still running
    bool failed = false;   // a run or a write failed: take no more runs
    std::string failure;
    std::string writeError;
};

/// Writes the finished runs that the file waits for, while no other thread does: their rows
/// become the file's text here. `spare` and `lines` are the calling thread's buffers; a run's
/// rows are swapped into `spare`, so that the buffers go round and none is made anew.
void WriteFinishedRuns(const SweepPlan& plan, Queue& queue, std::unique_lock<std::mutex>& lock,
                       TableRows& spare, std::string& lines) {
    if (queue.writing) return;
    queue.writing = true;
    while (queue.writeError.empty() && queue.done[queue.written % queue.slots.size()]) {
        const std::uint64_t run = queue.written;
        const std::size_t slot = run % queue.slots.size();
        std::swap(spare, queue.slots[slot]);
        queue.done[slot] = 0;
        lock.unlock();
        lines.clear();
        AppendRunLines(plan, run, spare, lines);
        std::string error;
        const bool written = queue.file->Append(lines, error);
        lock.lock();
        if (!written) {
            queue.writeError = error.empty() ? "write failed" : error;
            queue.failed = true;
        } else {
            ++queue.written;
        }
        queue.runsWanted.notify_all();
    }
    queue.writing = false;
}

void DoRuns(const Adapter& adapter, const SweepPlan& plan, Queue& queue) {
    TableRows rows;
    std::string lines;
    std::unique_ptr<Runner> runner;
    try {
        runner = adapter.NewRunner();
    } catch (const std::exception& error) {
        std::lock_guard lock(queue.mutex);
        if (!queue.failed) queue.failure = std::string("could not start a run: ") + error.what();
        queue.failed = true;
        queue.runsWanted.notify_all();
    }
    const std::uint64_t window = queue.slots.size();
    while (runner) {
        std::uint64_t run = 0;
        {
            std::unique_lock lock(queue.mutex);
            queue.runsWanted.wait(lock, [&] {
                return queue.failed || StopRequested() || queue.next >= queue.end ||
                       queue.next - queue.written < window;
            });
            if (queue.failed || StopRequested() || queue.next >= queue.end) break;
            run = queue.next++;
        }
        try {
            RunRows(*runner, adapter.Parameters(), plan, run, rows);
            std::unique_lock lock(queue.mutex);
            std::swap(queue.slots[run % window], rows);
            queue.done[run % window] = 1;
            WriteFinishedRuns(plan, queue, lock, rows, lines);
        } catch (const std::exception& error) {
            std::lock_guard lock(queue.mutex);
            if (!queue.failed) queue.failure = "run " + std::to_string(run) + ": " + error.what();
            queue.failed = true;
            queue.runsWanted.notify_all();
        }
    }
    std::lock_guard lock(queue.mutex);
    --queue.working;
    queue.ended.notify_one();
}

std::uint64_t ClockSeed() {
    std::random_device device;
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return RunSeed(ticks, (std::uint64_t{device()} << 32) | device());  // below 2^53
}

/// What a dry run can tell of --out without opening it, as the sweep would say it: a file that
/// does not exist yet needs a folder that exists and takes files; --resume continues a regular
/// file.
std::string DryRunOutProblem(const SweepOptions& options) {
    const std::string& path = options.out;
    if (path == "-") return {};
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return options.resume && !S_ISREG(info.st_mode)
                   ? NotARegularFile(path) + "; --resume continues a regular file"
                   : std::string();
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    int problem = 0;
    if (::stat(folder.c_str(), &info) != 0)
        problem = errno;
    else if (!S_ISDIR(info.st_mode))
        problem = ENOTDIR;
    else if (::access(folder.c_str(), W_OK | X_OK) != 0)
        problem = errno;
    if (problem == 0) return {};
    return std::string(options.resume ? "cannot continue " : "cannot create ") + Quoted(path) +
           ": " + std::strerror(problem);
}

}  // namespace

unsigned AvailableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

int RunSweepCommand(const Adapter& adapter, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
    GuardStandardDescriptors();  // before the options' files (--shard-list) are opened
    SweepOptions parsed;
    if (const auto status =
            ParseSweepOptions(adapter.Program(), adapter.Parameters(), args, parsed, out, err))
        return *status;
    return RunSweep(adapter, parsed, out, err);
}

int RunSweep(const Adapter& adapter, const SweepOptions& parsed, std::ostream& out,
             std::ostream& err) {
    GuardStandardDescriptors();
    const std::string program(adapter.Program());
    const auto& parameters = adapter.Parameters();
    const SweepOptions* options = &parsed;
    std::string error;
    const std::string started = UtcTimestamp(std::chrono::system_clock::now());
    const std::uint64_t seed = options->seed ? *options->seed : ClockSeed();
    const SweepPlan plan(parameters, adapter.StatsColumns(), *options, seed);
    // Settings that each parameter takes but that do not fit together, before any run.
    for (std::uint64_t run = 0; !options->merge && run < plan.Runs(); run += plan.Replicates()) {
        const std::string why = adapter.SettingsProblem(Settings(parameters, plan.Values(run)));
        if (why.empty()) continue;
        err << program << ": " << why << " (in run " << run << " of the sweep)\n";
        return kSweepBadInput;
    }
    if (options->dryRun) {
        if (const std::string why = DryRunOutProblem(*options); !why.empty()) {
            err << program << ": " << why << '\n';
            return kSweepBadInput;
        }
        out << plan.Runs() << '\n';
        return 0;
    }
    if (options->merge) return MergeShards(adapter, plan, *options, err);

    const RunBlock block = plan.Block();
    std::uint64_t first = block.first;
    bool writeHeader = true;
    std::optional<OutputFile> file;
    if (options->resume) {
        // Locked before it is read, so that no other process changes it behind our back.
        if (std::string why = NotARegularFile(options->out); !why.empty()) {
            err << program << ": " << why << "; --resume continues a regular file\n";
            return kSweepBadInput;
        }
        file = OutputFile::Continue(options->out, error);
        if (file) {
            // The file's record, where it has one, must be of this program's version; its rows
            // first, then the record, must be this sweep's. Every refusal comes before the file
            // is touched and before "resuming".
            std::optional<Record> record;
            std::string why;
            const std::string name = Quoted(options->out);
            if (!ReadRecordBeside(options->out, record, why)) why = name + ": " + why;
            if (why.empty() && record)
                why = CheckRecordSource(*record, program, options->out, name);
            std::optional<ResumePoint> point;
            if (why.empty()) point = FindResumePoint(options->out, plan, error, adapter.RowsKept());
            if (why.empty() && !point) why = error;
            if (why.empty() && record)
                why = CheckRecordSweep(
                    *record,
                    SweepRecordOf(adapter, *options, seed, plan.Runs(), false, {started, false, 0}),
                    true, options->out, name);
            if (!why.empty()) {
                if (!why.ends_with("; it is left as it is")) why += "; it is left as it is";
                err << program << ": " << why << '\n';
                return kSweepBadInput;
            }
            first = point->next;
            writeHeader = point->writeHeader;
            if (!file->CutTo(point->keep, error)) {
                err << program << ": " << error << '\n';
                return kSweepFailed;
            }
            if (point->keep > 0)
                err << program << ": resuming " << options->out << " at run " << first << " of "
                    << plan.Runs() << '\n';
        }
    } else if (options->out == "-") {
        file = OutputFile::StandardOutput();
    } else if (std::string why = CheckNewOutput("--out", options->out, true); !why.empty()) {
        err << program << ": " << why << '\n';
        return kSweepBadInput;
    } else if (struct stat info{};
               ::stat(options->out.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        if (!options->overwrite) {
            err << program << ": " << Quoted(options->out)
                << " exists; continue it with --resume, replace it with --overwrite, or choose "
                   "another --out\n";
            return kSweepBadInput;
        }
        // Replaced in place, under the sweep's lock, so that a link keeps pointing at it.
        file = OutputFile::Continue(options->out, error);
        if (file && !file->CutTo(0, error)) {
            err << program << ": cannot replace " << Quoted(options->out) << ": " << error << '\n';
            return kSweepFailed;
        }
    } else {
        file = OutputFile::Create(options->out, error);
    }
    if (!file) {
        err << program << ": " << error << '\n';
        return kSweepBadInput;
    }
    if (!options->seed)
        err << program << ": the sweep's seed is " << seed << " (from the clock; --seed " << seed
            << " repeats it)\n";
    const std::string where = file->Name();
    if (writeHeader && !file->Append(plan.Header(), error)) {
        err << program << ": cannot write " << where << ": " << error << '\n';
        return kSweepFailed;
    }

    const unsigned jobs = static_cast<unsigned>(
        std::clamp<std::uint64_t>(options->jobs ? options->jobs : AvailableCores(), 1,
                                  std::max<std::uint64_t>(1, block.end - first)));
    Queue queue;
    queue.file = &*file;
    queue.next = queue.written = first;
    queue.end = block.end;
    queue.slots.resize(4 * jobs);
    queue.done.assign(4 * jobs, 0);
    queue.working = jobs;

    // The record beside the file says what it holds: "interrupted" from the start, so that a
    // sweep ended abruptly (a second Ctrl-C, a killed job) can still be resumed from it.
    const auto writeRecord = [&](bool complete, std::uint64_t runsInFile) {
        Record record = SweepRecordOf(adapter, *options, seed, plan.Runs(), false,
                                      {started, complete, runsInFile});
        std::string recordError;
        if (WriteRecord(options->out, record, recordError)) return true;
        err << program << ": " << recordError << '\n';
        return false;
    };
    if (!writeRecord(false, first - block.first)) return kSweepFailed;

    ClearStopRequest();
    SetSecondSignalMessage("\n" + program + ": stopped at once by a second signal; " + where +
                           " holds the runs written before, the last one perhaps cut short (" +
                           (options->out == "-" ? std::string("run the sweep again")
                                                : "--resume " + options->out + " continues it") +
                           ")\n");
    const StopSignals stopSignals;
    Progress progress(err, &err == &std::cerr && ::isatty(STDERR_FILENO), program,
                      block.end - block.first, first - block.first);
    std::vector<std::thread> threads;
    std::string threadError;
    for (unsigned i = 0; i < jobs; ++i) {
        try {
            threads.emplace_back([&] { DoRuns(adapter, plan, queue); });
        } catch (const std::system_error& failure) {  // the system's limit of threads or memory
            threadError = failure.what();
            std::lock_guard lock(queue.mutex);
            queue.working -= jobs - i;
            break;
        }
    }
    if (threads.empty()) {
        err << program << ": cannot start a thread for the runs: " << threadError << "; " << where
            << " keeps the runs before it\n";
        return kSweepFailed;
    }
    if (threads.size() < jobs)
        err << program << ": could start only " << threads.size() << " of " << jobs << " threads ("
            << threadError << "); carrying on with " << threads.size() << '\n';
    {
        std::unique_lock lock(queue.mutex);
        while (queue.working > 0) {
            queue.ended.wait_for(lock, std::chrono::milliseconds(200));
            const std::uint64_t written = queue.written;
            lock.unlock();
            progress.Update(written - block.first);
            lock.lock();
        }
    }
    for (auto& thread : threads) thread.join();
    const std::string& writeError = queue.writeError;

    const std::uint64_t done = queue.written - block.first;
    if (!writeError.empty() || queue.failed || queue.written < block.end) writeRecord(false, done);
    if (!writeError.empty()) {
        progress.Finish(done, "");
        err << program << ": writing " << where << " failed at run " << queue.written << ": "
            << writeError << "; it keeps the whole runs before it\n";
        return kSweepFailed;
    }
    if (queue.failed) {
        progress.Finish(done, "");
        err << program << ": " << queue.failure << "; " << where << " keeps the runs before it\n";
        return kSweepFailed;
    }
    if (const int signal = StopRequested(); signal != 0 && queue.written < block.end) {
        progress.Finish(done,
                        "; stopped by " + std::string(StopSignalName(signal)) + ", " + where +
                            (options->out == "-" ? " holds whole runs"
                                                 : " holds whole runs (--resume continues it)"));
        return 128 + signal;
    }
    const std::size_t threadsRun = threads.size();
    progress.Finish(done, " on " + std::to_string(threadsRun) +
                              (threadsRun == 1 ? " thread" : " threads") + ", results in " + where);
    return writeRecord(true, done) ? 0 : kSweepFailed;
}

}  // namespace common::experiment
