#include "sweep/record_check.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/quoted.h"
#include "io/sha256.h"
#include "io/version.h"

namespace common::experiment {
namespace {

std::string Shard(const SweepRecord& sweep) {
    return sweep.shard ? std::to_string((*sweep.shard)[0]) + "/" + std::to_string((*sweep.shard)[1])
                       : "none";
}

std::string Axes(const SweepRecord& sweep) {
    std::string text;
    for (const auto& axis : sweep.axes) {
        text += (text.empty() ? "--vary " : " --vary ") + axis.column + "=";
        for (std::size_t i = 0; i < axis.values.size(); ++i)
            text += (i ? "," : "") + axis.values[i];
    }
    return text.empty() ? "none" : text;
}

const std::string* ValueOf(const Record& record, const std::string& column) {
    for (const auto& [name, value] : record.parameters)
        if (name == column) return &value;
    return nullptr;
}

}  // namespace

bool ReadRecordBeside(const std::string& data, std::optional<Record>& record, std::string& error) {
    record.reset();
    const std::string path = RecordPath(data);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return true;
    std::string why;
    auto read = ReadRecord(path, why);
    if (!read) {
        error = "the record " + Quoted(path) + " cannot be read: " + why;
        return false;
    }
    record = std::move(read);
    return true;
}

std::string RowsOf(const Record& record) {
    return record.rows.empty() ? std::string("all") : record.rows;
}

std::string CheckRecordSource(const Record& record, std::string_view program,
                              const std::string& data, const std::string& name) {
    const std::string path = Quoted(RecordPath(data));
    if (record.program != program || !record.sweep)
        return name + ": its record " + path + " is not the record of a " + std::string(program) +
               " sweep" + (record.program.empty() ? "" : " (it is " + record.program + "'s)");
    if (const auto& shard = record.sweep->shard; shard && (*shard)[0] >= (*shard)[1])
        return name + ": its record " + path + " names shard " + std::to_string((*shard)[0]) +
               " of " + std::to_string((*shard)[1]) + ", which no sweep has";
    if (record.version != Version())
        return name + " was written by " + record.program + " " + record.version + " (its record " +
               path + "), this is " + std::string(program) + " " + std::string(Version()) +
               ": one sweep's runs come from one version; use " + record.program + " " +
               record.version + ", or start the sweep afresh";
    return {};
}

std::string CheckRecordSweep(const Record& record, const Record& expected, bool withShard,
                             const std::string& data, const std::string& name) {
    const std::string another =
        name + " holds another sweep by its record " + Quoted(RecordPath(data)) + ": ";
    const SweepRecord& found = *record.sweep;
    const SweepRecord& wanted = *expected.sweep;
    const auto differs = [&](const std::string& what, const std::string& has,
                             const std::string& want) {
        return another + "its " + what + ": " + has + ", where this sweep has " + want;
    };
    if (found.seed != wanted.seed)
        return differs("--seed", std::to_string(found.seed), std::to_string(wanted.seed));
    if (Axes(found) != Axes(wanted)) return differs("axes", Axes(found), Axes(wanted));
    if (found.replicates != wanted.replicates)
        return differs("--replicates", std::to_string(found.replicates),
                       std::to_string(wanted.replicates));
    for (const auto& [column, value] : expected.parameters) {
        bool axis = false;  // its list of values is compared with the axes
        for (const auto& varied : wanted.axes) axis = axis || varied.column == column;
        if (axis) continue;
        const std::string* has = ValueOf(record, column);
        if (!has || *has != value) return differs(column, has ? *has : "(none)", value);
    }
    if (found.runs != wanted.runs)
        return differs("number of runs", std::to_string(found.runs), std::to_string(wanted.runs));
    if (RowsOf(record) != RowsOf(expected))
        return differs("rows kept", RowsOf(record), RowsOf(expected));
    if (record.measures != expected.measures) {
        const auto groups = [](const Record& of) {
            std::string text;
            for (const auto& group : of.measures) text += (text.empty() ? "" : ",") + group;
            return text.empty() ? std::string("(none)") : text;
        };
        return differs("groups of measures", groups(record), groups(expected));
    }
    if (withShard && Shard(found) != Shard(wanted))
        return differs("--shard", Shard(found), Shard(wanted));
    return {};
}

std::string CheckRecordComplete(const Record& record, std::uint64_t runs, const std::string& data,
                                const std::string& name) {
    const std::string path = Quoted(RecordPath(data));
    // A task killed after its last run and before its record leaves "interrupted": its rows,
    // which the reader has checked, are all there is to go by.
    if (!record.complete) return {};
    if (record.runs && *record.runs != runs)
        return name + " holds " + std::to_string(runs) + " runs where its record " + path +
               " says " + std::to_string(*record.runs);
    std::string error;
    const auto digest = FileSha256(data, error);
    if (!digest) return name + ": " + error;
    if (*digest != record.sha256)
        return name + " is not the file its record " + path +
               " describes: its SHA-256 differs (changed since it was written)";
    return {};
}

}  // namespace common::experiment
