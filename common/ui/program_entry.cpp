#include "ui/program_entry.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <locale>
#include <ostream>
#include <stdexcept>

#include "output_file.h"
#include "ui/display.h"
#include "ui/sweep_dialog.h"
#include "record.h"
#include "row_thinning.h"
#include "run_files.h"
#include "sweep_options.h"
#include "sweep_report.h"
#include "version.h"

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

int RunProgram(const ProgramInfo& info, const ProgramParts& parts, int& argc, char** argv,
               std::ostream& out, std::ostream& err) {
    GuardStandardDescriptors();  // before anything is opened
    KeepProgramCommand(argc, argv);
    if (parts.sweep && argc >= 2 && std::string_view(argv[1]) == "--sweep") {
        if (!parts.makeAdapter)
            return parts.sweep(std::vector<std::string>(argv + 2, argv + argc), out, err);
        const auto adapter = parts.makeAdapter();
        return RunSweepWithReport(
            *adapter, std::vector<std::string>(argv + 2, argv + argc),
            std::vector<std::string>(argv, argv + argc),
            [&](const experiment::Adapter& swept, const std::vector<std::string>& args,
                std::ostream& sweepOut) {
                return experiment::RunSweepCommand(swept, args, sweepOut, err);
            },
            out, err);
    }
    if (parts.makeAdapter && argc >= 2 && std::string_view(argv[1]) == "--summarize")
        return RunSummarizeCommand(*parts.makeAdapter(),
                                   std::vector<std::string>(argv + 2, argv + argc),
                                   std::vector<std::string>(argv, argv + argc), out, err);

    if (parts.sweep) {
        // A sweep's option anywhere but after a leading --sweep (or --summarize for the
        // summary's own): say where it belongs rather than call it unknown.
        const auto& sweepOnly = experiment::SweepOnlyOptions();
        const std::vector<std::string> args(argv + 1, argv + argc);
        const bool summarize =
            parts.makeAdapter && std::find(args.begin(), args.end(), "--summarize") != args.end();
        for (const std::string& arg : args) {
            if (arg == "--") break;
            const std::string name = arg.substr(0, arg.find('='));
            if (std::find(sweepOnly.begin(), sweepOnly.end(), name) == sweepOnly.end()) continue;
            if (summarize && (name == "--out" || name == "--plot" || name == "--plot-measure")) {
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
    // --every and --final are read as the sweep reads them (ReadEvery, kEveryWithFinal), so
    // that a value is refused or taken alike in both.
    std::string everyText;
    bool finalOnly = false;
    if (parts.makeAdapter) {
        commandLine.AddValue(
            "every", "NUMBER",
            "With --stats: keep the rows of rounds (steps) 0, N, 2N, ... and the last (a whole "
            "number from 1 to " + std::to_string(kLongestEvery) + ")",
            [](const std::string& text) {
                std::string error;
                return ReadEvery(text, error) ? std::string() : error;
            },
            everyText);
        commandLine.AddFlag("final", "With --stats: keep only the run's last row", finalOnly);
        commandLine.AddCheck([&everyText, &finalOnly](bool) {
            return !everyText.empty() && finalOnly ? std::string(kEveryWithFinal) : std::string();
        });
    }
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
    if (parts.sweep)
        commandLine.AddFlag("sweep",
                            "Many runs without a window over a grid of parameter values and "
                            "replicates, written as one CSV (first argument; see --sweep --help)",
                            sweepLater);
    if (const auto status = commandLine.Parse(argc, argv, out, err)) return *status;
    if (version) {
        out << VersionLine(info.name) << '\n';
        return out.flush() ? 0 : kLogWriteError;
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

    std::string everyError;
    const RowThinning thinning{
        everyText.empty() ? 1 : ReadEvery(everyText, everyError)->every, finalOnly};
    const std::vector<std::string> command(argv, argv + argc);
    if (!thinning.KeepsAll() && StatsFileNamed(command).empty()) {
        err << info.name << ": " << (finalOnly ? "--final" : "--every")
            << " thins the --stats table; give --headless --stats FILE\n";
        return CommandLine::kUsageError;
    }

    // The program's one random source, pinned here when --seed is given.
    RandomSource random;
    const auto seed = commandLine.Seed();
    if (seed) random.Pin(*seed);
    if (commandLine.Headless()) {
        // The run's files wait complete under NAME.partial until each is put in place with its
        // record; one that failed leaves the others theirs.
        KeepRunThinning(thinning);  // the table is thinned as the run writes it
        HoldRunOutputs(static_cast<bool>(parts.makeAdapter));
        const int status = CheckLogWritten(info.name, out, err, parts.runHeadless(random, out, err));
        if (!parts.makeAdapter) return status;
        const int finished =
            FinishRunFiles(*parts.makeAdapter(), command, seed, started, thinning, err);
        return status != 0 ? status : finished;
    }

    if (!HasDisplay()) {
        ReportNoDisplay(info.name, err);
        return kNoDisplayStatus;
    }
    QApplication app(argc, argv);
    SetWindowSweepAdapter(parts.makeAdapter);  // the window's "Sweep..."
    const std::unique_ptr<QWidget> window = parts.makeWindow(random);
    // Pinned again once the window has drawn its first world, so that its first run repeats
    // the run of `--headless --seed N` with the same choices line for line.
    if (seed) random.Pin(*seed);
    window->show();
    return QApplication::exec();
}

}  // namespace common::ui
