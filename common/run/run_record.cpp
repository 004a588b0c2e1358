#include "run/run_record.h"

#include <chrono>

#include "io/version.h"

namespace common {

std::vector<std::pair<std::string, std::string>> RunParameters(
    const experiment::Adapter& adapter, const std::vector<std::string>& command) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& parameter : adapter.Parameters()) {
        std::string value = parameter.initial;
        const std::string option = "--" + parameter.name;
        for (std::size_t i = 1; i < command.size(); ++i) {
            std::optional<std::string> given;
            if (command[i].starts_with(option + "=")) {
                given = command[i].substr(option.size() + 1);
            } else if (command[i] == option) {
                if (parameter.kind == experiment::Parameter::Kind::kSwitch)
                    given = "on";
                else if (i + 1 < command.size())
                    given = command[i + 1];
            }
            std::string error;
            if (given)
                if (const auto canonical = parameter.Canonical(*given, error)) value = *canonical;
        }
        values.emplace_back(parameter.column, value);
    }
    return values;
}

Record SingleRunRecord(const experiment::Adapter& adapter, const std::vector<std::string>& command,
                       std::optional<std::uint64_t> seed, const std::string& started) {
    Record record;
    record.program = std::string(adapter.Program());
    record.version = std::string(Version());
    record.command = command;
    record.parameters = RunParameters(adapter, command);
    record.seed = seed;
    record.started = started;
    record.finished = UtcTimestamp(std::chrono::system_clock::now());
    record.host = HostName();
    return record;
}

}  // namespace common
