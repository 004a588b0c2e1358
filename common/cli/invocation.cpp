#include "cli/invocation.h"

#include <algorithm>
#include <utility>

namespace common::cli {

const GivenOption* Invocation::Find(std::string_view name) const {
    const GivenOption* found = nullptr;
    for (const GivenOption& option : given)
        if (option.name == name) found = &option;
    return found;
}

std::string Invocation::Value(std::string_view name) const {
    const GivenOption* option = Find(name);
    return option ? option->value : std::string();
}

std::vector<std::string> Invocation::ModeArguments() const {
    const bool namedMode = mode == Mode::kSweep || mode == Mode::kMerge ||
                           mode == Mode::kSummarize || mode == Mode::kExperimentOf;
    const std::size_t skip = namedMode ? 2 : 1;
    if (command.size() <= skip) return {};
    return std::vector<std::string>(command.begin() + static_cast<std::ptrdiff_t>(skip),
                                    command.end());
}

Invocation ReadInvocation(int argc, const char* const* argv) {
    return ReadInvocation(std::vector<std::string>(argv, argv + argc));
}

bool NamesMode(std::string_view word) {
    return word == "--sweep" || word == "--summarize" || word == "--experiment-of";
}

Invocation ReadInvocation(std::vector<std::string> command) {
    Invocation invocation;
    if (command.size() >= 2 && command[1] == "--sweep")
        invocation.mode = std::find(command.begin() + 2, command.end(), "--merge") != command.end()
                              ? Mode::kMerge
                              : Mode::kSweep;
    if (command.size() >= 2 && command[1] == "--summarize") invocation.mode = Mode::kSummarize;
    if (command.size() >= 2 && command[1] == "--experiment-of")
        invocation.mode = Mode::kExperimentOf;
    invocation.command = std::move(command);
    return invocation;
}

std::string FirstOptionAmong(const Invocation& invocation, const std::vector<std::string>& names) {
    for (std::size_t i = 1; i < invocation.command.size(); ++i) {
        const std::string& arg = invocation.command[i];
        if (arg == "--") break;
        const std::string name = arg.substr(0, arg.find('='));
        if (std::find(names.begin(), names.end(), name) != names.end()) return name;
    }
    return {};
}

bool HasArgument(const Invocation& invocation, std::string_view word) {
    return invocation.command.size() > 1 &&
           std::find(invocation.command.begin() + 1, invocation.command.end(), word) !=
               invocation.command.end();
}

std::vector<GivenOption> SplitOptions(const std::vector<std::string>& args,
                                      const std::vector<std::string>& switches,
                                      std::vector<std::string>& loose) {
    std::vector<GivenOption> options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            loose.push_back(arg);
            continue;
        }
        GivenOption given;
        if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
            given.name = arg.substr(2, equals - 2);
            given.value = arg.substr(equals + 1);
        } else {
            given.name = arg.substr(2);
            given.isSwitch = true;
            const bool isSwitch =
                std::find(switches.begin(), switches.end(), arg) != switches.end();
            if (!isSwitch && i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                given.value = args[++i];
                given.isSwitch = false;
            }
        }
        options.push_back(std::move(given));
    }
    return options;
}

bool TakeValueOptions(std::vector<std::string>& args, const std::vector<std::string>& names,
                      std::vector<std::string>& values, std::string& error) {
    values.assign(names.size(), std::string());
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool taken = false;
        for (std::size_t k = 0; k < names.size() && !taken; ++k) {
            const std::string& name = names[k];
            std::optional<std::string> value;
            if (args[i] == name) {
                if (i + 1 >= args.size() || args[i + 1].empty() ||
                    (args[i + 1].starts_with("-") && args[i + 1] != "-")) {
                    error = name + " needs a value";
                    return false;
                }
                value = args[++i];
            } else if (args[i].starts_with(name + "=")) {
                value = args[i].substr(name.size() + 1);
                if (value->empty()) {
                    error = name + " needs a value";
                    return false;
                }
            }
            if (!value) continue;
            if (!values[k].empty()) {
                error = name + " is given twice";
                return false;
            }
            values[k] = *value;
            taken = true;
        }
        if (!taken) rest.push_back(args[i]);
    }
    args = std::move(rest);
    return true;
}

std::string CaptionParameters(const std::vector<GivenOption>& given) {
    std::string parameters;
    for (const GivenOption& option : given) {
        if (!option.caption) continue;
        if (!parameters.empty()) parameters += "  ";
        parameters += option.name;
        if (!option.value.empty()) parameters += " " + option.value;
    }
    return parameters;
}

namespace {
std::vector<std::string>& Kept() {
    static std::vector<std::string> command;
    return command;
}
}  // namespace

void KeepRecordCommand(std::vector<std::string> command) {
    Kept() = std::move(command);
}

const std::vector<std::string>& RecordCommand() {
    return Kept();
}

}  // namespace common::cli
