#pragma once

// The command line read once. The program's entry turns its arguments into an Invocation
// (ReadInvocation, the one place that reads them), the mode's parser (CommandLine) fills in the
// options given, and everything downstream reads this value: a file's record takes `command`
// as its "command" text, a movie's caption and a run's record the options given.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common::cli {

/// What the command line asks for: the window, one run without it, a sweep, a merge of a
/// sweep's shards, the summary of a sweep's file, or the experiment file of a sweep's record.
enum class Mode { kWindow, kRun, kSweep, kMerge, kSummarize, kExperimentOf };

/// One option as the command line gave it, in the order given.
struct GivenOption {
    std::string name;   // without its dashes: "rounds"
    std::string value;  // as typed; empty for a switch
    bool isSwitch = false;
    /// Whether a movie's caption names it: a parameter or the seed does; --headless, a file the
    /// run writes and that file's settings (kRunOutputs) do not.
    bool caption = true;
};

/// The command line, read.
struct Invocation {
    Mode mode = Mode::kWindow;
    /// The arguments as given, the program first: only the records' "command" text.
    std::vector<std::string> command;
    /// The options given (filled in by CommandLine::Parse), in the order given.
    std::vector<GivenOption> given;

    /// The last option `name` given (without dashes), or nullptr.
    const GivenOption* Find(std::string_view name) const;
    /// Its value, or empty when it is not given.
    std::string Value(std::string_view name) const;
    /// The arguments after the mode's own first word (`--sweep`, `--summarize`); all but the
    /// program for a run or the window. What the mode's parser reads.
    std::vector<std::string> ModeArguments() const;
};

/// Whether `word` is one that names a mode as the first argument: --sweep, --summarize,
/// --experiment-of.
bool NamesMode(std::string_view word);

/// The arguments of `main` as an Invocation: the mode that the first argument names (--sweep,
/// a merge when --merge follows it, --summarize, --experiment-of), else the window
/// (CommandLine::Parse makes it a run with --headless).
Invocation ReadInvocation(int argc, const char* const* argv);
/// The same for a command line held as words, the program first.
Invocation ReadInvocation(std::vector<std::string> command);

/// The first argument among the options `names` ("--vary", ...) before a "--", given as
/// `--name` or `--name=VALUE`, with its dashes; empty when there is none.
std::string FirstOptionAmong(const Invocation& invocation, const std::vector<std::string>& names);
/// Whether `word` is one of the arguments (after the program).
bool HasArgument(const Invocation& invocation, std::string_view word);

/// The options among `args` (a sweep's arguments) as they are typed, without a parser's table:
/// a value from `--name=VALUE`, or from the next argument when that is no option and `--name`
/// is none of `switches` (with their dashes); an option without a value has isSwitch set.
/// Arguments that are no option go to `loose`. For reading the options given against a record
/// (a resume, a merge) before the sweep's parser reads the whole.
std::vector<GivenOption> SplitOptions(const std::vector<std::string>& args,
                                      const std::vector<std::string>& switches,
                                      std::vector<std::string>& loose);

/// Takes the options `names` (with their dashes), each with its value as `--name VALUE` or
/// `--name=VALUE`, out of `args`: `values[k]` is then the value of `names[k]`, or empty. A value
/// is not empty and no option (`-` is a value). Returns false with `error` holding "NAME needs a
/// value" or "NAME is given twice".
bool TakeValueOptions(std::vector<std::string>& args, const std::vector<std::string>& names,
                      std::vector<std::string>& values, std::string& error);

/// The options given that a movie's caption names, as it shows them: "rounds 20  seed 3
/// punishment" (two spaces between options, a switch by its name alone), in the order given.
std::string CaptionParameters(const std::vector<GivenOption>& given);

/// The command line that the files this process writes name in their records ("command"): the
/// one read at start-up, or the whole sweep rebuilt from a record for a resume or a merge.
void KeepRecordCommand(std::vector<std::string> command);
/// The command kept by KeepRecordCommand (empty before).
const std::vector<std::string>& RecordCommand();

}  // namespace common::cli
