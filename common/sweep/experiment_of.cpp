#include "sweep/experiment_of.h"

#include <optional>

#include "cli/experiment_file.h"
#include "cli/invocation.h"
#include "core/quoted.h"
#include "io/record.h"
#include "io/version.h"
#include "sweep/record_check.h"

namespace common {

int WriteExperimentOf(const experiment::Adapter& adapter, const std::vector<std::string>& args,
                      std::ostream& out, std::ostream& err) {
    const std::string program(adapter.Program());
    const auto fail = [&](const std::string& message) {
        err << program << ": " << message << '\n';
        return 2;
    };
    std::vector<std::string> files;
    const auto options = cli::SplitOptions(args, {}, files);
    if (!options.empty() || files.size() != 1 || files.front().empty())
        return fail("--experiment-of takes one sweep's file: " + program +
                    " --experiment-of SWEEP.csv");
    const std::string& data = files.front();
    std::optional<Record> record;
    std::string error;
    if (!experiment::ReadRecordBeside(data, record, error)) return fail(error);
    if (!record) return fail(Quoted(data) + " has no record beside it (" + RecordPath(data) + ")");
    if (record->program != program)
        return fail(Quoted(data) + " is a file of " + record->program + ", not of " + program);
    if (!record->sweep) return fail(Quoted(data) + " is no sweep's file");
    const SweepRecord& sweep = *record->sweep;

    std::vector<std::string> arguments;
    for (const auto& axis : sweep.axes) {
        std::string values;
        for (const auto& value : axis.values) values += (values.empty() ? "" : ",") + value;
        arguments.insert(arguments.end(), {"--vary", axis.column + "=" + values});
    }
    for (const auto& parameter : adapter.Parameters()) {
        bool varied = false;
        for (const auto& axis : sweep.axes) varied = varied || parameter.Named(axis.column);
        if (varied) continue;
        for (const auto& [column, value] : record->parameters)
            if (parameter.Named(column)) arguments.push_back("--" + parameter.name + "=" + value);
    }
    arguments.insert(arguments.end(), {"--replicates", std::to_string(sweep.replicates), "--seed",
                                       std::to_string(sweep.seed)});
    const std::string rows = experiment::RowsOf(*record);
    if (rows == "final") arguments.push_back("--final");
    if (rows.starts_with("every ")) arguments.insert(arguments.end(), {"--every", rows.substr(6)});
    if (!record->measures.empty()) {
        std::string groups;
        for (const auto& group : record->measures) groups += (groups.empty() ? "" : ",") + group;
        arguments.insert(arguments.end(), {"--measures", groups});
    }
    arguments.insert(arguments.end(), {"--out", data});
    out << ExperimentFileText(program, arguments,
                              "The sweep of " + data + " (" + program + " " + record->version +
                                  "), from its record; with --out OTHER.csv it runs again");
    return 0;
}

}  // namespace common
