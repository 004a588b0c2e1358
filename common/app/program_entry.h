#pragma once

// The one entry of the three programs. Each program describes itself once, in its main.cpp,
// and hands the description to ProgramEntry:
//
//     int main(int argc, char** argv) {
//         using namespace normgrid;
//         return common::ui::ProgramEntry(
//             argc, argv,
//             common::ui::ProgramDescription<HeadlessOptions, decltype(kParameters),
//                                              decltype(kMeasures)>{
//                 .name = "normgrid",
//                 .title = "Adjustment Simulation: ...",
//                 .parameters = kParameters,         // model/choices.h
//                 .measures = kMeasures,             // model/measures.h
//                 .addOutputOptions = AddOutputOptions,
//                 .checkOptions = CheckOptions,
//                 .runHeadless = RunHeadless,
//                 .openWindow = common::ui::OpenWindow<Window>,   // the window's build only
//                 .sweepAdapter = MakeSweepAdapter});
//     }
//
// Every piece is required: a description that leaves one out does not compile.
// Each program is built twice from its main.cpp: `<program>`, which links no Qt and, asked for
// the window, starts `<program>-window` in its place (window_program.h); and `<program>-window`,
// compiled with POPULACE_WINDOW_PROGRAM, whose description has the window (openWindow) and which
// runs every mode itself (window_entry.h).
// The entry parses the command line (`--headless`, `--seed N`, `--help`, the parameters of the
// table and the run's files) and then runs once without a window, opens the window, or, with
// `--sweep` first, runs the sweep.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/choice_option.h"
#include "cli/command_line.h"
#include "cli/measure_option.h"
#include "core/random_source.h"
#include "sweep/sweep.h"
#include "tables/adapter.h"

#if defined(POPULACE_WINDOW_PROGRAM)
#include "app/window_entry.h"
#else
#include "app/window_program.h"
#endif

namespace common::ui {

/// A program's name (for messages and --help) and its one-line description.
struct ProgramInfo {
    std::string_view name;
    std::string_view description;
};

/// What a failure for want of memory was doing when a world was being made or run.
inline constexpr std::string_view kRunning = "for this run (a smaller world needs less)";

/// The exit status of a headless run whose log could not be written.
inline constexpr int kLogWriteError = 1;
/// The exit status of a program that failed as it ran: out of memory, standard output not
/// written, any other failure that ended it.
inline constexpr int kRunFailure = 1;

/// What the entry needs of a program, as functions.
struct ProgramParts {
    /// Registers the program's options on the command line.
    std::function<void(CommandLine&)> addOptions;
    /// After parsing: the status to exit with when the options clash (one line on `err`), or
    /// nothing. May be empty.
    std::function<std::optional<int>(bool headless, std::ostream& err)> checkOptions;
    /// One run without a window on `random`, the log to `log`; returns the exit status.
    std::function<int(RandomSource& random, std::ostream& log, std::ostream& err)> runHeadless;
    /// The window mode, on the program's random source and --seed's seed (if given): the
    /// window (window_entry.h RunWindow), or the window's program started in this one's place
    /// (window_program.h); returns the exit status.
    std::function<int(RandomSource& random, std::optional<std::uint64_t> seed, int& argc,
                      char** argv, std::ostream& err)>
        runWindow;
    /// `<program> --sweep ARGS...`: many runs without a window (common::experiment); gets the
    /// arguments after `--sweep` and returns the exit status. May be empty.
    std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)>
        sweep;
    /// The program's sweep adapter, for `--summarize` and a sweep's `--summary` and `--plot`.
    /// May be empty (then so is `sweep`).
    std::function<std::unique_ptr<experiment::Adapter>()> makeAdapter;
};

/// Runs a program: with `--sweep` first, the program's sweep (no window, no Qt). Otherwise sets
/// the C++ global locale from the environment (where the system has the
/// locale it names), parses the command line (bad input: one line on `err`, status 2), and then
///  - with --headless: one run on a random source pinned to --seed, or without it to a seed
///    picked from the clock (PickSeed), which "<program>: seed S (repeat with --seed S)" on `err`
///    names once the run starts; the run's files' records name the seed either way. The log goes
///    to `out` (standard output: line by line as the run goes, RunLogBuffer); a log that cannot
///    be written gives "<program>: could not write the run log to standard output" on `err` and
///    status 1;
///  - without it: the window (parts.runWindow), with the random source pinned to --seed both
///    before the window is made and again once it has drawn its first world, and at every Start
///    to the run's own seed (RunSeeds: --seed's for the first Start, so that it repeats
///    `--headless --seed N`); where no display can be reached, one line and status 2.
/// Whatever the mode, a failure that ends the program (not enough memory, or any other
/// exception) is one line on `err` and status 1, with the files in the making taken back; so is
/// standard output (--help, --version) that could not be written.
int RunProgram(const ProgramInfo& info, const ProgramParts& parts, int& argc, char** argv,
               std::ostream& out, std::ostream& err);

/// Writes the one line of a failure that ends `program`: "not enough memory" followed by `doing`
/// ("for this run ...") for std::bad_alloc, "the system refused ..." for a std::system_error (a
/// thread that could not be started), otherwise what the exception says.
void ReportFailure(std::string_view program, const std::exception& failure, std::ostream& err,
                   std::string_view doing = {});

/// The message and status of a log that could not be written: when `log` has failed (after a
/// flush), writes "<program>: could not write the run log to standard output" to `err` and
/// returns kLogWriteError; otherwise returns `status`.
int CheckLogWritten(std::string_view program, std::ostream& log, std::ostream& err, int status);

/// A piece of a program's description that must be given: it has no default, so that a
/// description without it does not compile.
template <typename Function>
class Required {
  public:
    constexpr Required(Function* function) : function_(function) {}  // NOLINT: implicit
    Required(std::nullptr_t) = delete;

    template <typename... Args>
    decltype(auto) operator()(Args&&... args) const {
        return function_(std::forward<Args>(args)...);
    }

  private:
    Function* function_;
};

/// What a program is, for the shared entry. `Options` is what the command line sets for a run
/// (`choices`, the program's Choices, and the files to write); `Parameters` the type of its
/// parameter table (common/parameter_table.h).
template <typename Options, typename Parameters, typename Measures>
struct ProgramDescription {
    using Choices = decltype(Options::choices);

    /// For messages and --help: "normgrid".
    std::string_view name;
    /// The window's title and what the program does, the first line of --help.
    std::string_view title;
    /// The run's parameters: the command line's options, the window's initial choices.
    const Parameters& parameters;
    /// The run's measures (common/measure_table.h): --help lists them with their definitions.
    const Measures& measures;
    /// Registers the files that a run without a window writes besides its log (--stats, ...).
    Required<void(CommandLine&, Options&)> addOutputOptions;
    /// After parsing: the status to exit with when the options clash (one line on `err`), or
    /// nothing.
    Required<std::optional<int>(const Options&, bool headless, std::ostream& err)> checkOptions;
    /// One run without a window on `random`, the log to `log`; returns the exit status.
    Required<int(const Options&, RandomSource& random, std::ostream& log, std::ostream& err)>
        runHeadless;
#if defined(POPULACE_WINDOW_PROGRAM)
    /// The window, made once the QApplication exists, on the program's random source, with the
    /// command line's choices chosen. Only `<program>-window` has it.
    Required<std::unique_ptr<QWidget>(RandomSource& random, const Choices& choices)> openWindow;
#endif
    /// The program's part of `--sweep` (common::experiment).
    Required<std::unique_ptr<experiment::Adapter>()> sweepAdapter;
};

/// Registers a run's options: the parameters of `description`'s table (setting
/// `options.choices`) and its files.
template <typename Options, typename Parameters, typename Measures>
void AddRunOptions(const ProgramDescription<Options, Parameters, Measures>& description,
                   CommandLine& commandLine, Options& options) {
    AddParameterOptions(commandLine, description.parameters, options.choices);
    description.addOutputOptions(commandLine, options);
    AddMeasureGroupsOption(commandLine, ChosenMeasureGroups().Available());
    commandLine.AddHelpText(description.measures.Help());
}

/// RunProgram for the program that `description` describes, on standard output and standard
/// error.
template <typename Options, typename Parameters, typename Measures>
int ProgramEntry(int& argc, char** argv,
                 const ProgramDescription<Options, Parameters, Measures>& description) {
    Options options;
    ProgramParts parts;
    // Every mode offers the table's groups of measures (--measures): runs, sweeps, summaries.
    ChosenMeasureGroups().SetAvailable(description.measures.Groups());
    parts.addOptions = [&](CommandLine& commandLine) {
        AddRunOptions(description, commandLine, options);
    };
    parts.checkOptions = [&](bool headless, std::ostream& err) {
        return description.checkOptions(options, headless, err);
    };
    parts.runHeadless = [&](RandomSource& random, std::ostream& log, std::ostream& err) {
        return description.runHeadless(options, random, log, err);
    };
#if defined(POPULACE_WINDOW_PROGRAM)
    UseLinkedQtDrawing();  // this program links Qt: no module to load
    parts.runWindow = [&](RandomSource& random, std::optional<std::uint64_t> seed, int& windowArgc,
                          char** windowArgv, std::ostream& err) {
        return RunWindow(
            description.name,
            [&](RandomSource& source) { return description.openWindow(source, options.choices); },
            parts.makeAdapter, random, seed, windowArgc, windowArgv, err);
    };
#else
    parts.runWindow = [&](RandomSource&, std::optional<std::uint64_t>, int&, char** arguments,
                          std::ostream& err) {
        return StartWindowProgram(description.name, arguments, err);
    };
#endif
    parts.sweep = [&](const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
        return experiment::RunSweepCommand(*description.sweepAdapter(), args, out, err);
    };
    parts.makeAdapter = [&] { return description.sweepAdapter(); };
    return RunProgram(ProgramInfo{description.name, description.title}, parts, argc, argv,
                      std::cout, std::cerr);
}

}  // namespace common::ui
