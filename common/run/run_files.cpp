#include "run/run_files.h"

#include "core/quoted.h"
#include "tables/measure_table.h"
#include "io/output_file.h"
#include "io/record.h"
#include "run/run_record.h"
#include "run/thinned_adapter.h"

namespace common {
namespace {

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
    int status = 0;
    for (HeldOutput& held : TakeHeldRunOutputs()) {
        Record record = SingleRunRecord(adapter, command, seed, started);
        record.rows = held.rows;
        std::string error;
        if (held.what == "measures") {
            record.rows = RowsKeptText(thinning);
            record.measures = ChosenMeasureGroups().Chosen();
        }
        const std::string path = held.file.Path();
        if (!CommitWithRecord(held.file, record, error)) {
            err << program << ": writing the " << held.what << " to " << Quoted(path)
                << " failed: " << error << "; the file was not written\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace common
