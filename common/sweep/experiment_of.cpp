#include "sweep/experiment_of.h"

#include <optional>

#include "cli/experiment_file.h"
#include "cli/invocation.h"
#include "core/quoted.h"
#include "io/record.h"
#include "sweep/record_check.h"
#include "sweep/resume_from_record.h"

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
    // Every parameter with its value, not only those off their defaults: the study stays the
    // same if a default changes.
    std::vector<std::string> arguments = SweepArgsOf(adapter, *record, false, true);
    arguments.insert(arguments.end(), {"--out", data});
    out << ExperimentFileText(program, arguments,
                              "The sweep of " + data + " (" + program + " " + record->version +
                                  "), from its record; with --out OTHER.csv it runs again");
    return 0;
}

}  // namespace common
