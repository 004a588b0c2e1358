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
    const std::size_t skip = mode == Mode::kSweep || mode == Mode::kMerge || mode == Mode::kSummarize ? 2 : 1;
    if (command.size() <= skip) return {};
    return std::vector<std::string>(command.begin() + static_cast<std::ptrdiff_t>(skip),
                                    command.end());
}

Invocation ReadInvocation(int argc, const char* const* argv) {
    return ReadInvocation(std::vector<std::string>(argv, argv + argc));
}

Invocation ReadInvocation(std::vector<std::string> command) {
    Invocation invocation;
    if (command.size() >= 2 && command[1] == "--sweep") invocation.mode = Mode::kSweep;
    if (command.size() >= 2 && command[1] == "--summarize") invocation.mode = Mode::kSummarize;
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
