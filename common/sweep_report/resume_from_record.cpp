#include "resume_from_record.h"

#include <algorithm>
#include <fstream>

#include "record.h"
#include "sweep_plan.h"
#include "sweep_summary.h"

namespace common {
namespace {

/// One option as typed: "--name" and its value (empty for a switch).
struct Given {
    std::string name;
    std::string value;
    // Tells "--name=" with an empty value from a bare "--name".
    bool hasValue = false;
};

/// The options among `args`, a value taken from "--name=value" or from the next argument when
/// that is not an option. Loose arguments (shard files) land in `loose`.
std::vector<Given> Options(const std::vector<std::string>& args, std::vector<std::string>& loose) {
    std::vector<Given> options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            loose.push_back(arg);
            continue;
        }
        Given given;
        if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
            given = {arg.substr(0, equals), arg.substr(equals + 1), true};
        } else {
            given.name = arg;
            static const char* const kSwitches[] = {"--merge", "--dry-run", "--final",
                                                    "--help",  "--overwrite"};
            const bool knownSwitch =
                std::find(std::begin(kSwitches), std::end(kSwitches), arg) != std::end(kSwitches);
            if (!knownSwitch && i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                given.value = args[++i];
                given.hasValue = true;
            }
        }
        options.push_back(std::move(given));
    }
    return options;
}

// The pointer refers into `record` and lasts only as long as it does; null means the record lacks
// the parameter.
const std::string* RecordedValue(const Record& record, const experiment::Parameter& parameter) {
    for (const auto& [name, value] : record.parameters)
        if (parameter.Named(name)) return &value;
    return nullptr;
}

/// Empty when the option `given` agrees with the record; else what differs.
std::string Disagreement(const experiment::Adapter& adapter, const Record& record,
                         const Given& given) {
    const std::string typed = given.name + (given.hasValue ? " " + given.value : "");
    const SweepRecord& sweep = *record.sweep;
    std::string error;
    if (given.name == "--vary") {
        // The whole list must match one recorded axis, in the same order; a part of it does not
        // agree. A value without '=' matches no parameter and ends in the message below.
        const std::size_t equals = given.value.find('=');
        const std::string name = given.value.substr(0, equals);
        for (const auto& parameter : adapter.Parameters()) {
            if (!parameter.Named(name) || equals == std::string::npos) continue;
            const auto values = parameter.ValueList(given.value.substr(equals + 1), error);
            for (const auto& axis : sweep.axes)
                if (parameter.Named(axis.column) && values && *values == axis.values) return {};
        }
        return typed + " is not an axis of the sweep";
    }
    // Compared as text, so 03 does not agree with a recorded 3; the seed below is treated alike.
    if (given.name == "--replicates")
        return given.value == std::to_string(sweep.replicates)
                   ? std::string()
                   : typed + " differs from the sweep's --replicates " +
                         std::to_string(sweep.replicates);
    if (given.name == "--seed")
        return given.value == std::to_string(sweep.seed)
                   ? std::string()
                   : typed + " differs from the sweep's --seed " + std::to_string(sweep.seed);
    if (given.name == "--shard") {
        // Takes the form 1/4 for shard 1 of 4. The record of a whole sweep gives "none", so a
        // typed 1/4 is refused there.
        const std::string shard =
            sweep.shard ? std::to_string((*sweep.shard)[0]) + "/" + std::to_string((*sweep.shard)[1])
                        : "none";
        return given.value == shard ? std::string()
                                    : typed + " differs from the sweep's shard " + shard;
    }
    if (given.name == "--final" || given.name == "--every") {
        const std::string rows = given.name == "--final" ? "final" : "every " + given.value;
        return rows == record.rows ? std::string()
                                   : typed + " differs from the sweep's rows, " + record.rows;
    }
    for (const auto& parameter : adapter.Parameters()) {
        if ("--" + parameter.name != given.name) continue;
        const std::string* recorded = RecordedValue(record, parameter);
        // A bare switch means on. The typed value is compared in canonical form, so another
        // spelling of the recorded value still agrees; a value that has no canonical form counts
        // as a difference.
        const std::string value =
            parameter.kind == experiment::Parameter::Kind::kSwitch && !given.hasValue ? "on"
                                                                                      : given.value;
        const auto canonical = parameter.Canonical(value, error);
        if (recorded && canonical && *canonical == *recorded) return {};
        return typed + " differs from the sweep's --" + parameter.name + " " +
               (recorded ? *recorded : std::string("(none)"));
    }
    return typed + " is not an option of the sweep";
}

/// The sweep's arguments in a record's command, without what each invocation chooses anew.
std::vector<std::string> RecordedSweepArgs(const Record& record) {
    const auto sweep = std::find(record.command.begin(), record.command.end(), "--sweep");
    std::vector<std::string> recorded(sweep == record.command.end() ? sweep : sweep + 1,
                                      record.command.end());
    std::vector<std::string> loose;
    std::vector<std::string> args;
    for (const auto& given : Options(recorded, loose)) {
        static const char* const kDropped[] = {"--out",    "--resume", "--merge",
                                               "--jobs",   "--seed",   "--dry-run",
                                               "--summary", "--plot",  "--plot-measure",
                                               "--overwrite"};
        if (std::find(std::begin(kDropped), std::end(kDropped), given.name) != std::end(kDropped))
            continue;
        args.push_back(given.name);
        if (given.hasValue) args.push_back(given.value);
    }
    args.insert(args.end(), {"--seed", std::to_string(record.sweep->seed)});
    return args;
}

// Removes the first --shard and the value after it, so that shards of one sweep can be compared by
// their arguments and merged as a whole. It knows only the two-argument form, which
// RecordedSweepArgs produces.
std::vector<std::string> WithoutShard(std::vector<std::string> args) {
    const auto shard = std::find(args.begin(), args.end(), "--shard");
    if (shard != args.end() && shard + 1 != args.end()) args.erase(shard, shard + 2);
    return args;
}

/// The run a resume of `path` starts at: the run of its last whole line (done again), or the
/// block's first run when it has none.
std::uint64_t ResumeRun(const std::string& path, const SweepRecord& sweep) {
    std::ifstream in(path, std::ios::binary);
    std::string line, last;
    bool header = true;
    while (std::getline(in, line)) {
        // getline reaches the end of the file when the last line has no newline, so that line is
        // dropped. After a header, a line of run 3 and an unfinished line of run 4, the answer is
        // 3.
        if (in.eof()) break;  // a line cut short
        if (!header) last = line;
        header = false;
    }
    // The run number must be the first column. The result appears only in the note; the sweep
    // itself gets a bare --resume and the file.
    if (!last.empty()) return std::stoull(last.substr(0, last.find(',')));
    if (!sweep.shard) return 0;
    return experiment::ShardBlock(sweep.runs, (*sweep.shard)[0], (*sweep.shard)[1]).first;
}

std::optional<Record> ReadSweepRecord(const experiment::Adapter& adapter, const std::string& data,
                                      const std::string& use, std::string& error) {
    // Checked apart from ReadRecord so that the message can say which option needed the record and
    // what to give instead.
    if (!std::ifstream(RecordPath(data))) {
        error = use + " " + data + " takes the sweep from " + RecordPath(data) +
                ", which is missing; give the sweep's options";
        return std::nullopt;
    }
    auto record = ReadRecord(RecordPath(data), error);
    if (!record) return std::nullopt;
    // The record of a single run has no sweep part and is refused like that of another program.
    if (record->program != adapter.Program() || !record->sweep) {
        error = RecordPath(data) + " is not the record of a " + std::string(adapter.Program()) +
                " sweep";
        return std::nullopt;
    }
    return record;
}

}  // namespace

std::optional<RebuiltSweep> RebuildFromRecord(const experiment::Adapter& adapter,
                                              const std::vector<std::string>& args,
                                              const std::vector<std::string>& command,
                                              std::string& error) {
    std::vector<std::string> loose;
    const std::vector<Given> given = Options(args, loose);
    const auto find = [&](const std::string& name) {
        return std::find_if(given.begin(), given.end(),
                            [&](const Given& g) { return g.name == name; });
    };
    const auto resume = find("--resume");
    const bool resumeFile = resume != given.end() && resume->hasValue;
    const bool merge = find("--merge") != given.end();
    const bool defined = find("--vary") != given.end() || find("--seed") != given.end() ||
                         find("--replicates") != given.end();
    if (!resumeFile && !(merge && !defined && !loose.empty())) return std::nullopt;

    RebuiltSweep rebuilt;
    std::vector<std::string> extra;  // options that each invocation chooses anew
    if (resumeFile) {
        const std::string data = resume->value;
        auto record = ReadSweepRecord(adapter, data, "--resume", error);
        if (!record) return std::nullopt;
        for (const auto& option : given) {
            if (&option == &*resume) continue;
            if (option.name == "--jobs" || option.name == "--summary" || option.name == "--plot" ||
                option.name == "--plot-measure" || option.name == "--help" ||
                option.name == "--overwrite") {
                extra.push_back(option.name);
                if (option.hasValue) extra.push_back(option.value);
                continue;
            }
            if (option.name == "--out") {
                error = "--resume " + data + " continues " + data + "; it takes no --out";
                return std::nullopt;
            }
            if (const std::string differs = Disagreement(adapter, *record, option);
                !differs.empty()) {
                error = "--resume " + data + ": " + differs + " (" + RecordPath(data) + ")";
                return std::nullopt;
            }
        }
        rebuilt.args = RecordedSweepArgs(*record);
        rebuilt.args.insert(rebuilt.args.end(), extra.begin(), extra.end());
        rebuilt.args.insert(rebuilt.args.end(), {"--resume", "--out", data});
        rebuilt.note = std::string(adapter.Program()) + ": resuming " + data + " at run " +
                       std::to_string(ResumeRun(data, *record->sweep)) + " of " +
                       std::to_string(record->sweep->runs);
    } else {
        // --merge SHARD...: each shard's record names its place; all belong to one sweep.
        std::optional<Record> first;
        for (std::size_t i = 0; i < loose.size(); ++i) {
            auto record = ReadSweepRecord(adapter, loose[i], "--merge", error);
            if (!record) return std::nullopt;
            if (!record->sweep->shard) {
                error = loose[i] + " is a whole sweep, not a shard (" + RecordPath(loose[i]) + ")";
                return std::nullopt;
            }
            const auto [k, n] = *record->sweep->shard;
            if (k != i || n != loose.size()) {
                error = loose[i] + " is shard " + std::to_string(k) + " of " + std::to_string(n) +
                        " but is given as shard " + std::to_string(i) + " of " +
                        std::to_string(loose.size()) + "; give the shards in order, 0 first";
                return std::nullopt;
            }
            if (first && (record->sweep->seed != first->sweep->seed ||
                          WithoutShard(RecordedSweepArgs(*record)) !=
                              WithoutShard(RecordedSweepArgs(*first)))) {
                error = loose[i] + " belongs to another sweep than " + loose[0] + " (" +
                        RecordPath(loose[i]) + ")";
                return std::nullopt;
            }
            if (!first) first = std::move(record);
        }
        rebuilt.args = WithoutShard(RecordedSweepArgs(*first));
        for (const auto& option : given) {
            if (option.name == "--merge") continue;
            rebuilt.args.push_back(option.name);
            if (option.hasValue) rebuilt.args.push_back(option.value);
        }
        rebuilt.args.push_back("--merge");
        rebuilt.args.insert(rebuilt.args.end(), loose.begin(), loose.end());
    }
    rebuilt.command.assign(command.begin(),
                           std::find(command.begin(), command.end(), "--sweep") + 1);
    rebuilt.command.insert(rebuilt.command.end(), rebuilt.args.begin(), rebuilt.args.end());
    return rebuilt;
}

}  // namespace common
