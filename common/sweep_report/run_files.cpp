#include "run_files.h"

#include "record.h"
#include "run_record.h"
#include "thinned_adapter.h"

namespace common {
namespace {

// Reads "--name value" and "--name=value"; the last one given wins, and an absent option gives an
// empty string. Index 0 is the program itself and is skipped.
std::string OptionValue(const std::vector<std::string>& command, const std::string& name) {
    const std::string option = "--" + name;
    std::string value;
    for (std::size_t i = 1; i < command.size(); ++i) {
        if (command[i] == option && i + 1 < command.size()) value = command[i + 1];
        if (command[i].starts_with(option + "=")) value = command[i].substr(option.size() + 1);
    }
    return value;
}

}  // namespace

std::vector<std::string> RunFilesNamed(const std::vector<std::string>& command) {
    std::vector<std::string> files;
    for (const char* name : {"stats", "picture", "trajectory", "movie"})
        if (std::string value = OptionValue(command, name); !value.empty())
            files.push_back(std::move(value));
    return files;
}

std::string StatsFileNamed(const std::vector<std::string>& command) {
    return OptionValue(command, "stats");
}

int FinishRunFiles(const experiment::Adapter& adapter, const std::vector<std::string>& command,
                   std::optional<std::uint64_t> seed, const std::string& started,
                   const RowThinning& thinning, std::ostream& err) {
    const std::string program(adapter.Program());
    std::string error;
    for (const auto& file : RunFilesNamed(command)) {
        Record record = SingleRunRecord(adapter, command, seed, started);
        if (file == StatsFileNamed(command)) record.rows = RowsKeptText(thinning);
        if (!WriteRecord(file, record, error)) {
            err << program << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace common
