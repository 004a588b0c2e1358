#pragma once

// The one entry of the three programs: each main.cpp is
//
//     int main(int argc, char** argv) {
//         return common::ui::ProgramEntry<normgrid::TForm1, normgrid::HeadlessOptions>(
//             argc, argv, {"normgrid", "Adjustment Simulation: ..."});
//     }
//
// It parses the command line (`--headless`, `--seed N`, `--help` and the program's options)
// and then either runs once without a window or opens the window. The program provides, found
// by argument-dependent lookup in its namespace:
//
//   struct HeadlessOptions { Choices choices; ... };           // the command line's settings
//   void AddOptions(common::CommandLine&, HeadlessOptions&);    // registers its options
//   int RunHeadless(const HeadlessOptions&, common::RandomSource&, std::ostream& log,
//                   std::ostream& err);                         // one run, returns the status
//   std::optional<int> CheckOptions(const HeadlessOptions&, bool headless, std::ostream& err);
//                                                               // optional: options that clash
//   TForm1(common::RandomSource&, const Choices&);              // the window
//   std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter(const HeadlessOptions&);
//                                                               // optional: `--sweep`

#include <QWidget>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "random_source.h"
#include "sweep.h"

namespace common::ui {

/// A program's name (for messages and --help) and its one-line description.
struct ProgramInfo {
    std::string_view name;
    std::string_view description;
};

/// The exit status of a headless run whose log could not be written.
inline constexpr int kLogWriteError = 1;

/// What the entry needs of a program, as functions.
struct ProgramParts {
    /// Registers the program's options on the command line.
    std::function<void(CommandLine&)> addOptions;
    /// After parsing: the status to exit with when the options clash (one line on `err`), or
    /// nothing. May be empty.
    std::function<std::optional<int>(bool headless, std::ostream& err)> checkOptions;
    /// One run without a window on `random`, the log to `log`; returns the exit status.
    std::function<int(RandomSource& random, std::ostream& log, std::ostream& err)> runHeadless;
    /// The window, made once the QApplication exists, on the program's random source.
    std::function<std::unique_ptr<QWidget>(RandomSource& random)> makeWindow;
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
///  - with --headless: one run on a random source pinned to --seed (or seeded from the clock),
///    its log on `out`; a log that cannot be written gives "<program>: could not write the run
///    log to standard output" on `err` and status 1;
///  - without it: the window, with the random source pinned to --seed both before the window is
///    made and again once it has drawn its first world, so that its first Start repeats
///    `--headless --seed N`; where no display can be reached, one line and status 2.
int RunProgram(const ProgramInfo& info, const ProgramParts& parts, int& argc, char** argv,
               std::ostream& out, std::ostream& err);

/// The message and status of a log that could not be written: when `log` has failed (after a
/// flush), writes "<program>: could not write the run log to standard output" to `err` and
/// returns kLogWriteError; otherwise returns `status`.
int CheckLogWritten(std::string_view program, std::ostream& log, std::ostream& err, int status);

/// RunProgram for a program whose parts follow the shape described at the top of this header,
/// on standard output and standard error.
template <typename Form, typename Options>
int ProgramEntry(int& argc, char** argv, const ProgramInfo& info) {
    Options options;
    ProgramParts parts;
    parts.addOptions = [&options](CommandLine& commandLine) { AddOptions(commandLine, options); };
    if constexpr (requires(std::ostream & err) { CheckOptions(options, true, err); }) {
        parts.checkOptions = [&options](bool headless, std::ostream& err) {
            return CheckOptions(options, headless, err);
        };
    }
    parts.runHeadless = [&options](RandomSource& random, std::ostream& log, std::ostream& err) {
        return RunHeadless(options, random, log, err);
    };
    parts.makeWindow = [&options](RandomSource& random) -> std::unique_ptr<QWidget> {
        return std::make_unique<Form>(random, options.choices);
    };
    if constexpr (requires { MakeSweepAdapter(options); }) {
        parts.sweep = [&options](const std::vector<std::string>& args, std::ostream& out,
                                 std::ostream& err) {
            return experiment::RunSweepCommand(*MakeSweepAdapter(options), args, out, err);
        };
        parts.makeAdapter = [&options] { return MakeSweepAdapter(options); };
    }
    return RunProgram(info, parts, argc, argv, std::cout, std::cerr);
}

}  // namespace common::ui
