#include "cli/command_line.h"

#include "cli/invocation.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <utility>

namespace common {

const char* const kSeedRange = "a seed is a whole number from 0 to 18446744073709551615";

namespace {

std::string JoinValues(const std::vector<std::string>& values) {
    std::string joined;
    for (const auto& value : values) {
        if (!joined.empty()) joined += ", ";
        joined += value;
    }
    return joined;
}

std::optional<std::uint64_t> ParseSeed(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// `text` as a number from low to high (a whole number when `whole`), or nothing.
std::optional<double> ParseNumber(const std::string& text, double low, double high, bool whole) {
    const char* end = text.data() + text.size();
    double value = 0;
    if (whole) {
        long long integer = 0;
        const auto [stop, error] = std::from_chars(text.data(), end, integer);
        if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
        value = static_cast<double>(integer);
    } else {
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
            return std::nullopt;
    }
    if (value < low || value > high) return std::nullopt;
    return value == 0 ? 0.0 : value;  // no -0
}

std::string NumberText(double value, bool whole) {
    if (whole) return std::to_string(static_cast<long long>(value));
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;  // 64 characters hold any double
    return std::string(buffer, end);
}

// The number of single-character insertions, deletions, substitutions and swaps of two
// neighbours that turn `a` into `b` (optimal string alignment).
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// CLI11 spreads some messages over several lines; the programs report one line.
std::string OneLine(std::string message) {
    std::replace(message.begin(), message.end(), '\n', ' ');
    while (!message.empty() && message.back() == ' ') message.pop_back();
    return message;
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string description)
    : CommandLine(std::move(program), std::move(description), true) {}

CommandLine::CommandLine(std::string program, std::string description, bool runOptions)
    : program_(std::move(program)),
      app_(std::make_unique<CLI::App>(std::move(description))),
      switches_{"--help"},
      uncaptioned_{"--headless"},
      helpCommand_(program_ + " --help") {
    app_->name(program_);
    // Unknown options and stray arguments are reported by Parse, with the argument quoted.
    app_->allow_extras();
    if (!runOptions) return;
    switches_.push_back("--headless");
    valueOptions_.emplace_back("--seed", "N");
    app_->add_flag("--headless", headless_,
                   "Run once without a window; the run log goes to "
                   "standard output");
    app_->add_option("--seed", seedText_,
                     "Seed of the random source (a whole number from 0 to "
                     "18446744073709551615); the same seed and choices repeat a run exactly. "
                     "Without it the clock picks a seed, named on standard error (headless) "
                     "and in the records")
        ->type_name("N")
        ->check(CLI::Validator(
            [](std::string& text) {
                return ParseSeed(text) ? std::string()
                                       : Quoted(text) + " is not a seed; " + kSeedRange;
            },
            "", "seed"));
}

CommandLine::~CommandLine() = default;

void CommandLine::AddChoice(const std::string& name, const std::string& help,
                            std::vector<std::string> values, int& item) {
    const std::string allowed = JoinValues(values);
    const std::string valueName = values.size() == 2 ? values[0] + "|" + values[1] : "VALUE";
    valueOptions_.emplace_back("--" + name, valueName);
    app_->add_option_function<std::string>(
            "--" + name,
            [values, &item](const std::string& text) {
                item = static_cast<int>(std::find(values.begin(), values.end(), text) -
                                        values.begin());
            },
            help + " (one of " + allowed + ")")
        ->type_name(valueName)
        ->check(CLI::Validator(
            [values, allowed](std::string& text) {
                return std::find(values.begin(), values.end(), text) != values.end()
                           ? std::string()
                           : Quoted(text) + " is not allowed; choose one of " + allowed;
            },
            "", "choice"));
}

void CommandLine::AddNumber(const std::string& name, const std::string& help, double low,
                            double high, bool whole, double& value) {
    const std::string allowed = std::string(whole ? "a whole number" : "a number") + " from " +
                                NumberText(low, whole) + " to " + NumberText(high, whole);
    valueOptions_.emplace_back("--" + name, "NUMBER");
    app_->add_option_function<std::string>(
            "--" + name,
            [low, high, whole, &value](const std::string& text) {
                value = *ParseNumber(text, low, high, whole);
            },
            help + " (" + allowed + ")")
        ->type_name("NUMBER")
        ->check(CLI::Validator(
            [low, high, whole, allowed](std::string& text) {
                return ParseNumber(text, low, high, whole)
                           ? std::string()
                           : Quoted(text) + " is not allowed; choose " + allowed;
            },
            "", "number"));
}

void CommandLine::AddCheck(std::function<std::string(bool headless)> check) {
    checks_.push_back(std::move(check));
}

void CommandLine::AddFlag(const std::string& name, const std::string& help, bool& value) {
    app_->add_flag("--" + name, value, help);
    switches_.push_back("--" + name);
}

void CommandLine::AddFile(const std::string& name, const std::string& help, std::string& path,
                          bool standardOutput) {
    valueOptions_.emplace_back("--" + name, "FILE");
    app_->add_option("--" + name, path, help)
        ->type_name("FILE")
        ->check(CLI::Validator(
            [standardOutput](std::string& text) {
                if (text.empty()) return std::string("the file name is empty");
                if (text.front() != '-' || (standardOutput && text == "-")) return std::string();
                return "expected a file name, not the option " + Quoted(text) +
                       " (a file of that name is given as " + Quoted("./" + text) + ")";
            },
            "", "file"));
}

void CommandLine::AddValue(const std::string& name, const std::string& valueName,
                           const std::string& help,
                           std::function<std::string(const std::string&)> check,
                           std::string& value) {
    valueOptions_.emplace_back("--" + name, valueName);
    app_->add_option("--" + name, value, help)
        ->type_name(valueName)
        ->check(CLI::Validator(
            [check = std::move(check)](std::string& text) { return check(text); }, "", name));
}

void CommandLine::AddRepeatable(const std::string& name, const std::string& valueName,
                                const std::string& help, std::vector<std::string>& values) {
    valueOptions_.emplace_back("--" + name, valueName);
    repeatable_.push_back("--" + name);
    app_->add_option("--" + name, values, help)->type_name(valueName)->allow_extra_args(false);
}

void CommandLine::AddOutputFile(const cli::OutputOption& output, std::string& path,
                                std::initializer_list<cli::HelpFill> fills) {
    AddFile(std::string(output.name), cli::OutputHelp(output, fills), path);
    if (!output.caption) uncaptioned_.push_back("--" + std::string(output.name));
}

void CommandLine::AddOutputNumber(const cli::OutputOption& output, double low, double high,
                                  bool whole, double& value,
                                  std::initializer_list<cli::HelpFill> fills) {
    AddNumber(std::string(output.name), cli::OutputHelp(output, fills), low, high, whole, value);
    if (!output.caption) uncaptioned_.push_back("--" + std::string(output.name));
}

void CommandLine::AddOutputFlag(const cli::OutputOption& output, bool& value,
                                std::initializer_list<cli::HelpFill> fills) {
    AddFlag(std::string(output.name), cli::OutputHelp(output, fills), value);
    if (!output.caption) uncaptioned_.push_back("--" + std::string(output.name));
}

void CommandLine::AddOutputValue(const cli::OutputOption& output, const std::string& valueName,
                                 std::function<std::string(const std::string&)> check,
                                 std::string& value, std::initializer_list<cli::HelpFill> fills) {
    AddValue(std::string(output.name), valueName, cli::OutputHelp(output, fills), std::move(check),
             value);
    if (!output.caption) uncaptioned_.push_back("--" + std::string(output.name));
}

void CommandLine::AddArguments(const std::string& name, const std::string& help,
                               std::vector<std::string>& values) {
    app_->add_option(name, values, help);
}

void CommandLine::SetHelp(std::string text, std::string helpCommand) {
    helpText_ = std::move(text);
    helpCommand_ = std::move(helpCommand);
}

void CommandLine::SetUnknownOptionHint(std::string hint) {
    unknownHint_ = std::move(hint);
}

std::string CommandLine::NearestOption(const std::string& given) const {
    const std::string name = given.substr(0, given.find('='));
    std::vector<std::string> options = switches_;
    for (const auto& option : valueOptions_) options.push_back(option.first);
    // Near enough to be a slip: one edit in three characters of the name, at least one.
    std::size_t best = std::max<std::size_t>(1, (name.size() > 2 ? name.size() - 2 : 0) / 3) + 1;
    std::string nearest;
    for (const auto& option : options) {
        const std::size_t distance = EditDistance(name, option);
        if (distance < best) {
            best = distance;
            nearest = option;
        }
    }
    return nearest.empty() || nearest == name ? std::string() : "; did you mean " + nearest + "?";
}

std::string CommandLine::SwitchTakesNoValue(const std::string& name, const std::string& given) {
    std::string message =
        name + " is a switch and takes no value, so " + Quoted(given) + " is not allowed";
    if (name != "--help") message += ": give " + name + " alone to turn it on, or leave it out";
    return message;
}

int CommandLine::Fail(const std::string& message, std::ostream& err) const {
    err << OneLineMessage(program_ + ": " + message + " (see " + helpCommand_ + ")") << '\n';
    return kUsageError;
}

void CommandLine::SetBareValue(const std::string& name, std::string value) {
    bareValues_.emplace_back("--" + name, std::move(value));
}

void CommandLine::RefuseWithHelp(const std::string& name, std::string message) {
    refusedWithHelp_.emplace_back("--" + name, std::move(message));
}

void CommandLine::AddHelpText(const std::string& text) {
    app_->footer(text);
}

void CommandLine::AfterParse(std::function<void()> step) {
    afterParse_.push_back(std::move(step));
}

void CommandLine::ReadGiven() {
    // CLI11 keeps the options in the order they came, each with every value it was given.
    given_.clear();
    std::vector<std::pair<const CLI::Option*, std::size_t>> taken;
    for (const CLI::Option* option : app_->parse_order()) {
        if (option->get_positional()) continue;
        std::size_t occurrence = 0;
        for (auto& [seen, count] : taken)
            if (seen == option) occurrence = ++count;
        if (occurrence == 0) taken.emplace_back(option, 0);
        const std::string name = option->get_name();
        cli::GivenOption given;
        given.name = name.substr(2);
        given.isSwitch = std::find(switches_.begin(), switches_.end(), name) != switches_.end();
        if (!given.isSwitch && occurrence < option->results().size())
            given.value = option->results()[occurrence];
        given.caption =
            std::find(uncaptioned_.begin(), uncaptioned_.end(), name) == uncaptioned_.end();
        given_.push_back(std::move(given));
    }
}

std::optional<int> CommandLine::Parse(cli::Invocation& invocation, std::ostream& out,
                                      std::ostream& err) {
    std::vector<std::string> words{invocation.command.empty() ? program_
                                                              : invocation.command.front()};
    const auto rest = invocation.ModeArguments();
    words.insert(words.end(), rest.begin(), rest.end());
    if (auto status = Parse(words, out, err)) return status;
    invocation.given = given_;
    if (invocation.mode == cli::Mode::kWindow && headless_) invocation.mode = cli::Mode::kRun;
    return std::nullopt;
}

std::optional<int> CommandLine::Parse(const std::vector<std::string>& given, std::ostream& out,
                                      std::ostream& err) {
    std::vector<std::string> words;
    bool help = false;
    for (const std::string& word : given) {
        help = help || (!words.empty() && word == "--help");
        words.push_back(word);
        for (const auto& [name, value] : bareValues_)
            if (words.size() > 1 && word == name) words.back() += "=" + value;
    }
    for (const auto& [name, message] : refusedWithHelp_) {
        if (help && std::find(words.begin() + 1, words.end(), name) != words.end())
            return Fail(message, err);
    }
    std::vector<const char*> pointers;
    for (const std::string& word : words) pointers.push_back(word.c_str());
    return Parse(static_cast<int>(pointers.size()), pointers.data(), out, err);
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err) {
    // Before CLI11 sees them: it reads `--switch=VALUE` as true or false depending on VALUE,
    // and words a missing value as "1 required N missing".
    std::vector<std::string> seen;
    bool valueNext = false;  // the argument is the value of the option before it
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (std::exchange(valueNext, false)) continue;
        // CLI11 would read "-headless" as the short options -h -e -a ..., that is as -h.
        if (arg.size() > 2 && arg[0] == '-' && arg[1] != '-' &&
            std::isalpha(static_cast<unsigned char>(arg[1])))
            return Fail(Quoted(arg) + " has one dash; long options take two: " +
                            Quoted("-" + std::string(arg)),
                        err);
        const auto equals = arg.find('=');
        const std::string name(arg.substr(0, equals));
        const bool takesValue =
            std::find_if(valueOptions_.begin(), valueOptions_.end(), [&name](const auto& option) {
                return option.first == name;
            }) != valueOptions_.end();
        valueNext = takesValue && equals == std::string_view::npos;
        const bool known =
            std::find(switches_.begin(), switches_.end(), name) != switches_.end() || takesValue;
        if (known && std::find(repeatable_.begin(), repeatable_.end(), name) == repeatable_.end()) {
            // Taking the last of two values would hide a mistake.
            if (std::find(seen.begin(), seen.end(), name) != seen.end())
                return Fail(name + " is given twice", err);
            seen.push_back(name);
        }
        if (equals != std::string_view::npos &&
            std::find(switches_.begin(), switches_.end(), name) != switches_.end())
            return Fail(SwitchTakesNoValue(name, std::string(arg)), err);
        const bool valueMissing =
            equals == std::string_view::npos ? i + 1 == argc : equals + 1 == arg.size();
        if (!valueMissing) continue;
        for (const auto& [option, valueName] : valueOptions_)
            if (option == name)
                return Fail(name + " needs a value: " + name + " " + valueName, err);
    }
    try {
        app_->parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << (helpText_.empty() ? app_->help() : helpText_);
        return 0;
    } catch (const CLI::ParseError& error) {
        return Fail(OneLine(error.what()), err);
    }
    if (const auto extras = app_->remaining(); !extras.empty()) {
        const std::string& extra = extras.front();
        if (extra.starts_with('-')) {
            const std::string nearest = NearestOption(extra);
            return Fail(
                "unknown option " + Quoted(extra) + (nearest.empty() ? unknownHint_ : nearest),
                err);
        }
        // "--punishment on": a word after a switch is the switch given a value.
        // (The words that name a mode only as the first argument are no such switches.)
        for (int i = 2; i < argc; ++i)
            if (argv[i] == extra && !cli::NamesMode(argv[i - 1]) &&
                std::find(switches_.begin(), switches_.end(), argv[i - 1]) != switches_.end())
                return Fail(SwitchTakesNoValue(argv[i - 1], extra), err);
        return Fail("unexpected argument " + Quoted(extra), err);
    }
    seed_ = seedText_.empty() ? std::nullopt : ParseSeed(seedText_);
    ReadGiven();
    for (const auto& step : afterParse_) step();
    for (const auto& check : checks_) {
        if (const std::string message = check(headless_); !message.empty())
            return Fail(message, err);
    }
    return std::nullopt;
}

}  // namespace common
