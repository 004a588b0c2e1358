#include "command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <ostream>

namespace common {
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
    // from_chars takes no leading space or sign for an unsigned type, so " 7", "+7" and "-1" are
    // refused. Comparing stop with end refuses trailing text such as "12x", and a number above the
    // limit sets error.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// CLI11 spreads some messages over several lines; the programs report one line.
std::string OneLine(std::string message) {
    // A newline at the end turns into a space here and is then trimmed, so "a\nb\n" becomes "a b".
    std::replace(message.begin(), message.end(), '\n', ' ');
    while (!message.empty() && message.back() == ' ') message.pop_back();
    return message;
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string description)
    : program_(std::move(program)), app_(std::make_unique<CLI::App>(std::move(description))) {
    app_->name(program_);
    app_->add_flag("--headless", headless_,
                   "Run once without a window; the run log goes to "
                   "standard output");
    app_->add_option("--seed", seedText_,
                     "Seed of the random source (a non-negative integer); the same seed and "
                     "choices repeat a run exactly. Without it the clock seeds every run")
        ->type_name("N")
        ->check(CLI::Validator(
            [](std::string& text) {
                return ParseSeed(text) ? std::string()
                                       : "'" + text +
                                             "' is not a seed; a seed is a "
                                             "non-negative integer";
            },
            "N", "seed"));
}

// Defined here, where CLI::App is a complete type, which the unique_ptr needs in order to delete
// it.
CommandLine::~CommandLine() = default;

void CommandLine::AddChoice(const std::string& name, const std::string& help,
                            std::vector<std::string> values, int& item) {
    const std::string allowed = JoinValues(values);
    app_->add_option_function<std::string>(
            "--" + name,
            [values, &item](const std::string& text) {
                item = static_cast<int>(std::find(values.begin(), values.end(), text) -
                                        values.begin());
            },
            help + " (one of " + allowed + ")")
        ->type_name(values.size() == 2 ? values[0] + "|" + values[1] : "VALUE")
        ->check(CLI::Validator(
            [values, allowed](std::string& text) {
                return std::find(values.begin(), values.end(), text) != values.end()
                           ? std::string()
                           : "'" + text + "' is not allowed; choose one of " + allowed;
            },
            "", "choice"));
}

void CommandLine::AddFlag(const std::string& name, const std::string& help, bool& value) {
    app_->add_flag("--" + name, value, help);
}

void CommandLine::AddFile(const std::string& name, const std::string& help, std::string& path) {
    app_->add_option("--" + name, path, help)->type_name("FILE");
}

void CommandLine::AfterParse(std::function<void()> step) {
    afterParse_.push_back(std::move(step));
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err) {
    try {
        app_->parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app_->help();
        return 0;
    } catch (const CLI::ParseError& error) {
        err << program_ << ": " << OneLine(error.what()) << " (see " << program_ << " --help)\n";
        return kUsageError;
    }
    seed_ = seedText_.empty() ? std::nullopt : ParseSeed(seedText_);
    for (const auto& step : afterParse_) step();
    return std::nullopt;
}

}  // namespace common
