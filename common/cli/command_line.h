#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/invocation.h"
#include "cli/output_options.h"
#include "core/quoted.h"

namespace CLI {
class App;
}

namespace common {

/// The command line that the three programs share: `--headless`, `--seed N`, the program's own
/// choices given by the values that its window shows, and `--help`.
///
/// Bad input is reported as one line on the error stream, naming what was wrong and what is
/// allowed, and parsing then asks the program to exit with status 2 before anything runs: an
/// unknown option or stray argument, a value that is not allowed or missing, a switch given a
/// value (`--lifetime=yes`), and a file option without a file name (`--trajectory --no-pause`,
/// `--trajectory ""`). What the user typed is shown through `Quoted`.
class CommandLine {
  public:
    static constexpr int kUsageError = 2;

    CommandLine(std::string program, std::string description);
    /// With `runOptions` false, a command line of the program's own (a sweep's) without
    /// `--headless` and `--seed`.
    CommandLine(std::string program, std::string description, bool runOptions);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    /// `--name VALUE`, VALUE one of `values`; on success `item` holds the index of the value,
    /// counted from 0, and keeps its value when the option is absent.
    void AddChoice(const std::string& name, const std::string& help,
                   std::vector<std::string> values, int& item);
    /// `--name NUMBER`, a number from `low` to `high` (a whole number when `whole`); on success
    /// `value` holds it, and keeps its value when the option is absent.
    void AddNumber(const std::string& name, const std::string& help, double low, double high,
                   bool whole, double& value);
    /// `check` runs after the AfterParse steps, told whether the run is headless; a message it
    /// returns is bad input (one line on the error stream, status 2).
    void AddCheck(std::function<std::string(bool headless)> check);
    /// `--name`, a switch that sets `value` to true; it takes no value (`--name=...` is bad
    /// input).
    void AddFlag(const std::string& name, const std::string& help, bool& value);
    /// `--name FILE`. FILE is not empty and does not start with '-' (a following option is not
    /// taken for a file name; a file of such a name is given as `./-name`); with
    /// `standardOutput`, `-` is allowed and means standard output.
    void AddFile(const std::string& name, const std::string& help, std::string& path,
                 bool standardOutput = false);
    /// `--name VALUE`: `check` returns why VALUE is not allowed (it shows the value through
    /// `Quoted`), or nothing; on success `value` holds it.
    void AddValue(const std::string& name, const std::string& valueName, const std::string& help,
                  std::function<std::string(const std::string&)> check, std::string& value);
    /// `--name VALUE`, which may be given again and again: `values` holds every VALUE in turn.
    void AddRepeatable(const std::string& name, const std::string& valueName,
                       const std::string& help, std::vector<std::string>& values);
    /// The options of a run's outputs, each made from its entry of the outputs' table
    /// (cli/output_options.h): as AddFile, AddNumber, AddFlag and AddValue, the option named and
    /// its help worded by the entry (`fills` put in for its words in braces), and left out of a
    /// movie's caption as the entry says.
    void AddOutputFile(const cli::OutputOption& output, std::string& path,
                       std::initializer_list<cli::HelpFill> fills = {});
    void AddOutputNumber(const cli::OutputOption& output, double low, double high, bool whole,
                         double& value, std::initializer_list<cli::HelpFill> fills = {});
    void AddOutputFlag(const cli::OutputOption& output, bool& value,
                       std::initializer_list<cli::HelpFill> fills = {});
    void AddOutputValue(const cli::OutputOption& output, const std::string& valueName,
                        std::function<std::string(const std::string&)> check, std::string& value,
                        std::initializer_list<cli::HelpFill> fills = {});
    /// The arguments that are no option, in turn.
    void AddArguments(const std::string& name, const std::string& help,
                      std::vector<std::string>& values);
    /// What `--help` shows instead of the text made from the options, and the command that the
    /// messages refer to ("(see PROGRAM --sweep --help)").
    void SetHelp(std::string text, std::string helpCommand);
    /// Added to the message about an unknown option ("; the parameters are ...").
    void SetUnknownOptionHint(std::string hint);
    /// `--name` given alone stands for `--name=VALUE` (a switch parameter of a sweep alone is on).
    void SetBareValue(const std::string& name, std::string value);
    /// `--help` given with `--name` is bad input, `message` saying why (help text is no answer
    /// to a script that asked for `--name`).
    void RefuseWithHelp(const std::string& name, std::string message);
    /// `text` is shown at the end of --help, after the options.
    void AddHelpText(const std::string& text);
    /// `step` runs after a successful Parse, in the order the steps were added (for example to
    /// turn a chosen item into its value).
    void AfterParse(std::function<void()> step);

    /// Parses the arguments. Returns nothing when the program should go on, or the status to
    /// exit with: 0 after `--help` (printed to `out`), 2 after bad input (one line on `err`).
    std::optional<int> Parse(const std::vector<std::string>& words, std::ostream& out,
                             std::ostream& err);
    std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out,
                             std::ostream& err);
    /// Parses the arguments of `invocation`'s mode (Invocation::ModeArguments) as Parse does,
    /// and on success fills in its options given, and makes it a run when `--headless` is given.
    std::optional<int> Parse(cli::Invocation& invocation, std::ostream& out, std::ostream& err);

    /// The options given, in the order given; known once Parse has read them (and before the
    /// AfterParse steps run).
    const std::vector<cli::GivenOption>& Given() const { return given_; }

    bool Headless() const { return headless_; }
    /// The seed given with `--seed`, or nothing when the run is to be seeded from the clock.
    std::optional<std::uint64_t> Seed() const { return seed_; }

    /// The message for a switch given a value (`--name=VALUE` or `--name VALUE`).
    static std::string SwitchTakesNoValue(const std::string& name, const std::string& given);

  private:
    int Fail(const std::string& message, std::ostream& err) const;
    // "; did you mean --NAME?" with the option nearest to `given` when it is near enough to be a
    // slip of the keyboard, else empty.
    std::string NearestOption(const std::string& given) const;

    void ReadGiven();

    std::string program_;
    std::unique_ptr<CLI::App> app_;
    bool headless_ = false;
    std::string seedText_;
    std::optional<std::uint64_t> seed_;
    std::vector<std::string> switches_;  // `--help`, `--headless` and every `AddFlag`
    /// Every option that takes a value, with the value's name in `--help` (`--seed` and `N`).
    std::vector<std::pair<std::string, std::string>> valueOptions_;
    std::vector<std::function<void()>> afterParse_;
    std::vector<std::function<std::string(bool)>> checks_;
    std::vector<std::string> repeatable_;   // options that may be given more than once
    std::vector<std::string> uncaptioned_;  // options a movie's caption leaves out
    std::vector<std::pair<std::string, std::string>> bareValues_;       // SetBareValue
    std::vector<std::pair<std::string, std::string>> refusedWithHelp_;  // RefuseWithHelp
    std::vector<cli::GivenOption> given_;
    std::string helpText_;  // empty: made from the options
    std::string helpCommand_;
    std::string unknownHint_;
};

/// What a seed may be, for messages: "a seed is a whole number from 0 to 18446744073709551615".
extern const char* const kSeedRange;

}  // namespace common
