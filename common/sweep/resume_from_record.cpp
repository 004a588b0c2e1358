#include "sweep/resume_from_record.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>

#include "cli/invocation.h"
#include "core/quoted.h"
#include "io/record.h"
#include "run/thinned_adapter.h"
#include "sweep/record_check.h"
#include "sweep/sweep_options.h"

namespace common {
namespace {

/// One option as typed: its name (without dashes) and its value (none for a switch).
using Given = cli::GivenOption;

/// The options among `args`, a value taken from "--name=value" or from the next argument when
/// that is not an option and the option is no switch (the sweep's own, or a switch parameter,
/// which alone means on). Loose arguments (shard files) land in `loose`.
std::vector<Given> Options(const experiment::Adapter& adapter, const std::vector<std::string>& args,
                           std::vector<std::string>& loose) {
    std::vector<std::string> switches = {"--merge", "--dry-run", "--final", "--help",
                                         "--overwrite"};
    for (const auto& parameter : adapter.Parameters())
        if (parameter.kind == experiment::Parameter::Kind::kSwitch)
            switches.push_back("--" + parameter.name);
    return cli::SplitOptions(args, switches, loose);
}

const std::string* RecordedValue(const Record& record, const experiment::Parameter& parameter) {
    for (const auto& [name, value] : record.parameters)
        if (parameter.Named(name)) return &value;
    return nullptr;
}

/// The groups of measures that the record names, as --measures takes them.
std::string MeasuresText(const Record& record) {
    std::string text;
    for (const std::string& group : record.measures) text += (text.empty() ? "" : ",") + group;
    return text;
}

/// Empty when the option `given` agrees with the record; else what differs.
std::string Disagreement(const experiment::Adapter& adapter, const Record& record,
                         const Given& given) {
    const std::string typed = "--" + given.name + (!given.isSwitch ? " " + given.value : "");
    const SweepRecord& sweep = *record.sweep;
    std::string error;
    if (given.name == "vary") {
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
    // Numbers as numbers: "--seed 09" is the sweep's --seed 9.
    const auto number = [&]() -> std::optional<std::uint64_t> {
        std::uint64_t value = 0;
        const char* end = given.value.data() + given.value.size();
        const auto [stop, failed] = std::from_chars(given.value.data(), end, value);
        if (given.value.empty() || failed != std::errc() || stop != end) return std::nullopt;
        return value;
    };
    if (given.name == "replicates")
        return number() == sweep.replicates ? std::string()
                                            : typed + " differs from the sweep's --replicates " +
                                                  std::to_string(sweep.replicates);
    if (given.name == "seed")
        return number() == sweep.seed
                   ? std::string()
                   : typed + " differs from the sweep's --seed " + std::to_string(sweep.seed);
    if (given.name == "shard") {
        const std::string shard = sweep.shard ? std::to_string((*sweep.shard)[0]) + "/" +
                                                    std::to_string((*sweep.shard)[1])
                                              : "none";
        return given.value == shard ? std::string()
                                    : typed + " differs from the sweep's shard " + shard;
    }
    if (given.name == "measures") {
        return given.value == MeasuresText(record)
                   ? std::string()
                   : typed + " differs from the sweep's --measures " +
                         (record.measures.empty() ? std::string("(none)") : MeasuresText(record));
    }
    if (given.name == "final" || given.name == "every") {
        const auto every = given.name == "every" ? ReadEvery(given.value, error)
                                                 : std::optional(RowThinning{.finalOnly = true});
        const std::string recorded = experiment::RowsOf(record);
        return every && RowsKeptText(*every) == recorded
                   ? std::string()
                   : typed + " differs from the sweep's rows, " + recorded;
    }
    for (const auto& parameter : adapter.Parameters()) {
        if (parameter.name != given.name) continue;
        const std::string* recorded = RecordedValue(record, parameter);
        const std::string value =
            parameter.kind == experiment::Parameter::Kind::kSwitch && given.isSwitch ? "on"
                                                                                     : given.value;
        const auto canonical = parameter.Canonical(value, error);
        if (recorded && canonical && *canonical == *recorded) return {};
        return typed + " differs from the sweep's --" + parameter.name + " " +
               (recorded ? *recorded : std::string("(none)"));
    }
    return typed + " is not an option of the sweep";
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

/// The record beside `data`, of this program's sweep: nothing with `error` empty when there is
/// none, or with `error` holding one line when it cannot be read or is another program's.
std::optional<Record> SweepRecordBeside(const experiment::Adapter& adapter, const std::string& data,
                                        std::string& error) {
    std::optional<Record> record;
    if (!experiment::ReadRecordBeside(data, record, error)) {
        error = data + ": " + error;
        return std::nullopt;
    }
    if (record)
        error = experiment::CheckRecordSource(*record, adapter.Program(), data, Quoted(data));
    if (!error.empty()) return std::nullopt;
    return record;
}

}  // namespace

std::vector<std::string> SweepArgsOf(const experiment::Adapter& adapter, const Record& record,
                                     bool withShard, bool everyParameter) {
    const SweepRecord& sweep = *record.sweep;
    std::vector<std::string> args;
    for (const auto& axis : sweep.axes) {
        std::string values;
        for (const auto& value : axis.values) values += (values.empty() ? "" : ",") + value;
        args.insert(args.end(), {"--vary", axis.column + "=" + values});
    }
    for (const auto& parameter : adapter.Parameters()) {
        bool varied = false;
        for (const auto& axis : sweep.axes) varied = varied || parameter.Named(axis.column);
        const std::string* value = RecordedValue(record, parameter);
        if (!varied && value && (everyParameter || *value != parameter.initial))
            args.push_back("--" + parameter.name + "=" + *value);
    }
    args.insert(args.end(), {"--replicates", std::to_string(sweep.replicates), "--seed",
                             std::to_string(sweep.seed)});
    if (withShard && sweep.shard)
        args.insert(args.end(), {"--shard", std::to_string((*sweep.shard)[0]) + "/" +
                                                std::to_string((*sweep.shard)[1])});
    const std::string rows = experiment::RowsOf(record);
    if (rows == "final") args.push_back("--final");
    if (rows.starts_with("every ")) args.insert(args.end(), {"--every", rows.substr(6)});
    if (!record.measures.empty()) args.insert(args.end(), {"--measures", MeasuresText(record)});
    return args;
}

std::optional<RebuiltSweep> RebuildFromRecord(const experiment::Adapter& adapter,
                                              const std::vector<std::string>& args,
                                              const std::vector<std::string>& command,
                                              std::string& error) {
    std::vector<std::string> loose;
    const std::vector<Given> given = Options(adapter, args, loose);
    const auto find = [&](const std::string& name) {
        return std::find_if(given.begin(), given.end(),
                            [&](const Given& g) { return g.name == name; });
    };
    const auto resume = find("resume");
    const auto out = find("out");
    const bool merge = find("merge") != given.end();
    const bool seeded = find("seed") != given.end();
    // --help shows the options whatever else is given; --resume with --merge is refused as typed.
    if (find("help") != given.end() || (merge && resume != given.end())) return std::nullopt;
    const bool resumeFile = resume != given.end() && !resume->isSwitch;
    const bool resumeOut = resume != given.end() && resume->isSwitch && out != given.end() &&
                           !out->isSwitch && out->value != "-";
    if (!resumeFile && !resumeOut && !merge) return std::nullopt;

    // The options given beside the record's: what each invocation chooses anew is passed on;
    // anything else must say what the record says.
    const auto takeOptions = [&](const Record& record, const std::string& data,
                                 const std::vector<std::string>& own,
                                 std::vector<std::string>& extra) {
        for (const auto& option : given) {
            // The form's own options, which the rebuilt arguments give again.
            if (option.name == "merge" || option.name == "resume" ||
                (!merge && option.name == "out"))
                continue;
            const std::string typed = "--" + option.name;
            if (std::find(own.begin(), own.end(), typed) != own.end()) {
                extra.push_back(typed);
                if (!option.isSwitch) extra.push_back(option.value);
                continue;
            }
            if (const std::string differs = Disagreement(adapter, record, option);
                !differs.empty()) {
                error = (merge ? "--merge: " : "--resume " + data + ": ") + differs + " (" +
                        RecordPath(data) + ")";
                return false;
            }
        }
        return true;
    };

    RebuiltSweep rebuilt;
    if (!merge) {
        const std::string data = resumeFile ? resume->value : out->value;
        if (resumeFile && out != given.end()) {
            error = "--resume " + data + " continues " + data + "; it takes no --out";
            return std::nullopt;
        }
        if (!Exists(RecordPath(data))) {
            if (resumeOut && seeded) return std::nullopt;  // the options give the sweep
            error = (resumeOut ? "--resume --out " : "--resume ") + data +
                    " takes the sweep from " + RecordPath(data) +
                    ", which is missing; give the sweep's options with its --seed";
            return std::nullopt;
        }
        auto record = SweepRecordBeside(adapter, data, error);
        if (!record) return std::nullopt;
        std::vector<std::string> extra;
        if (!takeOptions(
                *record, data,
                {"--jobs", "--summary", "--plot", "--plot-measure", "--dry-run", "--overwrite"},
                extra))
            return std::nullopt;
        rebuilt.args = SweepArgsOf(adapter, *record, true);
        rebuilt.experiment = record->experiment;
        rebuilt.args.insert(rebuilt.args.end(), extra.begin(), extra.end());
        rebuilt.args.insert(rebuilt.args.end(), {"--resume", "--out", data});
    } else {
        // --merge SHARD... or --shard-list LIST: the shards' records give the sweep, and all
        // of them must give the same one; where none has a record, the options must.
        std::vector<std::string> files = loose;
        const auto list = find("shard-list");
        if (list != given.end() && !list->isSwitch && loose.empty()) {
            if (std::string why = experiment::ReadShardList(list->value, files); !why.empty()) {
                error = why;
                return std::nullopt;
            }
        }
        std::optional<Record> first;
        std::size_t firstAt = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!Exists(files[i]) || !Exists(RecordPath(files[i]))) continue;
            auto record = SweepRecordBeside(adapter, files[i], error);
            if (!record) return std::nullopt;
            if (record->sweep->shard) {
                const auto [k, n] = *record->sweep->shard;
                if (n == files.size() && k != i) {
                    error = files[i] + " is shard " + std::to_string(k) + " of " +
                            std::to_string(n) + " but is given as shard " + std::to_string(i) +
                            " of " + std::to_string(files.size()) +
                            "; give the shards in order, 0 first";
                    return std::nullopt;
                }
            }
            if (first) {
                error = experiment::CheckRecordSweep(*record, *first, false, files[i],
                                                     Quoted(files[i]));
                if (!error.empty()) {
                    error += " (the sweep of " + files[firstAt] + ")";
                    return std::nullopt;
                }
            } else {
                first = std::move(record);
                firstAt = i;
            }
        }
        if (!first) {
            if (seeded || files.empty()) return std::nullopt;  // the options give the sweep
            error =
                "--merge takes the sweep from the shards' records (FILE.json), and none of "
                "the files given has one; give the sweep's options with its --seed";
            return std::nullopt;
        }
        std::vector<std::string> extra;
        if (!takeOptions(*first, files[firstAt],
                         {"--out", "--overwrite", "--jobs", "--shard-list", "--shard", "--summary",
                          "--plot", "--plot-measure", "--dry-run"},
                         extra))
            return std::nullopt;
        rebuilt.args = SweepArgsOf(adapter, *first, false);
        rebuilt.experiment = first->experiment;
        rebuilt.args.insert(rebuilt.args.end(), extra.begin(), extra.end());
        rebuilt.args.push_back("--merge");
        rebuilt.args.insert(rebuilt.args.end(), loose.begin(), loose.end());
    }
    // The program and its --sweep (the mode's word, cli::Invocation), then the rebuilt sweep.
    rebuilt.command.assign(
        command.begin(),
        command.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(2, command.size())));
    rebuilt.command.insert(rebuilt.command.end(), rebuilt.args.begin(), rebuilt.args.end());
    return rebuilt;
}

}  // namespace common
