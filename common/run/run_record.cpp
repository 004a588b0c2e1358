#include "run/run_record.h"

#include <chrono>

#include "io/version.h"

namespace common {

std::vector<std::pair<std::string, std::string>> RunParameters(
    const experiment::Adapter& adapter, const std::vector<cli::GivenOption>& given) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& parameter : adapter.Parameters()) {
        std::string value = parameter.initial;
        for (const cli::GivenOption& option : given) {
            if (option.name != parameter.name) continue;
            const bool isSwitch = parameter.kind == experiment::Parameter::Kind::kSwitch;
            std::string error;
            if (const auto canonical =
                    parameter.Canonical(isSwitch && option.isSwitch ? "on" : option.value, error))
                value = *canonical;
        }
        values.emplace_back(parameter.column, value);
    }
    return values;
}

Record SingleRunRecord(const experiment::Adapter& adapter, const cli::Invocation& invocation,
                       std::optional<std::uint64_t> seed, const std::string& started) {
    Record record;
    record.program = std::string(adapter.Program());
    record.version = std::string(Version());
    record.command = invocation.command;
    record.parameters = RunParameters(adapter, invocation.given);
    record.seed = seed;
    record.started = started;
    record.finished = UtcTimestamp(std::chrono::system_clock::now());
    record.host = HostName();
    return record;
}

}  // namespace common
