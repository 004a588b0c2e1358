#include "app/program_entry.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>
#include <locale>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "cli/invocation.h"
#include "core/log_line.h"
#include "io/output_file.h"
#include "io/record.h"
#include "io/version.h"
#include "run/row_thinning.h"
#include "run/run_files.h"
#include "sweep/experiment_of.h"
#include "sweep/sweep_options.h"
#include "sweep/sweep_report.h"

namespace common::ui {
namespace {

/// The environment's locale (LANG, LC_ALL, ...) where the system has it; otherwise the classic
/// "C" locale stays. normgrid's log writes the entropy with its decimal separator.
void UseUserLocale() {
    try {
        std::locale::global(std::locale(""));
    } catch (const std::runtime_error&) {
    }
}

}  // namespace

int CheckLogWritten(std::string_view program, std::ostream& log, std::ostream& err, int status) {
    if (log.flush()) return status;
    // A full disk or a closed output: say so rather than end quietly.
    err << program << ": could not write the run log to standard output\n";
    return kLogWriteError;
}

namespace {

/// The run's log: written to standard output as the run goes (RunLogBuffer) when `out` is the
/// process's standard output, otherwise `out` itself.
class HeadlessLog {
  public:
    explicit HeadlessLog(std::ostream& out) : out_(out) {
        if (&out != &std::cout) return;
        out.flush();  // nothing may follow the log's lines out of order
        buffer_.emplace(STDOUT_FILENO);
        stream_.emplace(&*buffer_);
        stream_->imbue(out.getloc());  // the formatting of standard output's stream, as before
    }
    std::ostream& Stream() { return stream_ ? *stream_ : out_; }
    /// Calls `note` when the first line of the log is written (at once without a RunLogBuffer).
    void AtFirstLine(std::function<void()> note) {
        if (buffer_) {
            buffer_->AtFirstLine(std::move(note));
        } else {
            note();
        }
    }

  private:
    std::ostream& out_;
    std::optional<RunLogBuffer> buffer_;
    std::optional<std::ostream> stream_;
};

/// The mode the command line asks for; `doing` becomes kRunning once a run or the window starts.
int RunMode(const ProgramInfo& info, const ProgramParts& parts, int& argc, char** argv,
            cli::Invocation& invocation, std::ostream& out, std::ostream& err,
            std::string_view& doing) {
    if (parts.sweep &&
        (invocation.mode == cli::Mode::kSweep || invocation.mode == cli::Mode::kMerge)) {
        if (!parts.makeAdapter) return parts.sweep(invocation.ModeArguments(), out, err);
        const auto adapter = parts.makeAdapter();
        return RunSweepWithReport(
            *adapter, invocation,
            [&](const experiment::Adapter& swept, const experiment::SweepOptions* options,
                const std::vector<std::string>& args, std::ostream& sweepOut) {
                return options ? experiment::RunSweep(swept, *options, sweepOut, err)
                               : experiment::RunSweepCommand(swept, args, sweepOut, err);
            },
            out, err);
    }
    if (parts.makeAdapter && invocation.mode == cli::Mode::kSummarize)
        return RunSummarizeCommand(*parts.makeAdapter(), invocation.ModeArguments(),
                                   invocation.command, out, err);
    if (parts.makeAdapter && invocation.mode == cli::Mode::kExperimentOf)
        return WriteExperimentOf(*parts.makeAdapter(), invocation.ModeArguments(), out, err);
    invocation.mode = cli::Mode::kWindow;  // a run once --headless is read

    if (parts.sweep) {
        // A sweep's option anywhere but after a leading --sweep (or --summarize for the
        // summary's own): say where it belongs rather than call it unknown.
        const bool summarize = parts.makeAdapter && cli::HasArgument(invocation, "--summarize");
        if (const std::string name =
                cli::FirstOptionAmong(invocation, experiment::SweepOnlyOptions());
            !name.empty()) {
            const std::vector<std::string> summaryOwn = {"--out", "--plot", "--plot-measure"};
            if (summarize &&
                std::find(summaryOwn.begin(), summaryOwn.end(), name) != summaryOwn.end()) {
                err << info.name << ": --summarize must come first: " << info.name
                    << " --summarize SWEEP.csv --out FILE|-\n";
            } else {
                err << info.name << ": " << name << " belongs to a sweep, and --sweep must come "
                    << "first: " << info.name << " --sweep " << name << " ... (see " << info.name
                    << " --sweep --help)\n";
            }
            return CommandLine::kUsageError;
        }
    }

    UseUserLocale();
    CommandLine commandLine{std::string(info.name), std::string(info.description)};
    parts.addOptions(commandLine);
    const std::string started = UtcTimestamp(std::chrono::system_clock::now());
    // --every and --final are read as the sweep reads them (AddRowThinningOptions), so that a
    // value is refused or taken alike in both.
    RowThinningOptions thinningOptions;
    if (parts.makeAdapter) AddRowThinningOptions(commandLine, thinningOptions);
    bool version = false;
    commandLine.AddFlag("version", "Print the program's name and version and exit", version);
    bool sweepLater = false;  // listed by --help; it works only as the first argument
    bool summarizeLater = false;
    if (parts.makeAdapter)
        commandLine.AddFlag("summarize",
                            "Summarise a sweep's file (first argument): --summarize SWEEP.csv "
                            "--out FILE|- with optional --plot FILE.png|FILE.svg and "
                            "--plot-measure NAME (see --summarize --help)",
                            summarizeLater);
    bool experimentOfLater = false;
    if (parts.makeAdapter)
        commandLine.AddFlag("experiment-of",
                            "Print the experiment file of a sweep's file, from its record (first "
                            "argument): --experiment-of SWEEP.csv > STUDY.toml; --sweep "
                            "--experiment STUDY.toml runs it again",
                            experimentOfLater);
    if (parts.sweep)
        commandLine.AddFlag("sweep",
                            "Many runs without a window over a grid of parameter values and "
                            "replicates, written as one CSV (first argument; see --sweep --help)",
                            sweepLater);
    if (const auto status = commandLine.Parse(invocation, out, err)) return *status;
    if (version) {
        out << VersionLine(info.name) << '\n';
        return 0;  // RunProgram checks that it was written
    }
    if (experimentOfLater) {
        err << info.name << ": --experiment-of must come first: " << info.name
            << " --experiment-of SWEEP.csv\n";
        return CommandLine::kUsageError;
    }
    if (summarizeLater) {
        err << info.name << ": --summarize must come first: " << info.name
            << " --summarize SWEEP.csv --out FILE|-\n";
        return CommandLine::kUsageError;
    }
    if (sweepLater) {
        err << info.name << ": --sweep must come first: " << info.name << " --sweep [options] (see "
            << info.name << " --sweep --help)\n";
        return CommandLine::kUsageError;
    }
    if (parts.checkOptions) {
        if (const auto status = parts.checkOptions(commandLine.Headless(), err)) return *status;
    }

    const RowThinning thinning = thinningOptions.Thinning();
    if (!thinning.KeepsAll() && invocation.Value(cli::kStatsOutput.name).empty()) {
        err << info.name << ": " << (thinning.finalOnly ? "--final" : "--every")
            << " thins the --stats table; give --headless --stats FILE\n";
        return CommandLine::kUsageError;
    }

    // The program's one random source, pinned below to the run's seed.
    RandomSource random;
    const auto given = commandLine.Seed();
    if (commandLine.Headless()) {
        // Without --seed the clock picks one, and the run is then the run of --seed with it.
        const std::uint64_t seed = given ? *given : PickSeed();
        random.Pin(seed);
        doing = kRunning;
        // The run's files wait complete under NAME.partial until each is put in place with its
        // record; one that failed leaves the others theirs.
        KeepRunThinning(thinning);  // the table is thinned as the run writes it
        HoldRunOutputs(static_cast<bool>(parts.makeAdapter));
        int status = 0;
        {
            HeadlessLog log(out);
            if (!given) {
                // Said once the run starts (its files are open), on standard error, so that
                // the log stays as it is.
                log.AtFirstLine([&info, &err, seed] {
                    err << info.name << ": seed " << seed << " (repeat with --seed " << seed << ")"
                        << std::endl;
                });
            }
            status = CheckLogWritten(info.name, log.Stream(), err,
                                     parts.runHeadless(random, log.Stream(), err));
        }
        if (!parts.makeAdapter) return status;
        const int finished =
            FinishRunFiles(*parts.makeAdapter(), invocation, seed, started, thinning, err);
        return status != 0 ? status : finished;
    }

    doing = kRunning;
    return parts.runWindow(random, given, argc, argv, err);
}

}  // namespace

void ReportFailure(std::string_view program, const std::exception& failure, std::ostream& err,
                   std::string_view doing) {
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
        err << program << ": not enough memory" << (doing.empty() ? "" : " ") << doing << '\n';
    } else if (dynamic_cast<const std::system_error*>(&failure) != nullptr) {
        err << program << ": the system refused what the run needs: " << failure.what() << '\n';
    } else {
        err << program << ": " << failure.what() << '\n';
    }
    err.flush();
}

int RunProgram(const ProgramInfo& info, const ProgramParts& parts, int& argc, char** argv,
               std::ostream& out, std::ostream& err) {
    GuardStandardDescriptors();  // before anything is opened
    // The one reading of the arguments; every mode reads what it needs from this value, and the
    // records of the files written name it as their command.
    cli::Invocation invocation = cli::ReadInvocation(argc, argv);
    cli::KeepRecordCommand(invocation.command);
    int status = kRunFailure;
    std::string_view doing;
    try {
        status = RunMode(info, parts, argc, argv, invocation, out, err, doing);
    } catch (const std::exception& failure) {
        // Every file in the making has been taken back as the failure unwound.
        ReportFailure(info.name, failure, err, doing);
        return kRunFailure;
    } catch (...) {
        ReportFailure(info.name, std::runtime_error("an unknown failure"), err);
        return kRunFailure;
    }
    // What went to standard output (--help, --version, a plan) must have arrived whole.
    if (!out.flush() && status == 0) {
        err << info.name << ": could not write to standard output\n";
        return kRunFailure;
    }
    return status;
}

}  // namespace common::ui
