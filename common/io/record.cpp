#include "io/record.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/quoted.h"
#include "io/output_file.h"
#include "io/sha256.h"

namespace common {
namespace {

using Json = nlohmann::ordered_json;

/// A value as the CSV writes it, as JSON: a whole number or a real when the text reads wholly as
/// one, else the text.
Json ValueJson(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (text.empty()) return text;
    if (text.find_first_of(".eE") == std::string::npos) {
        if (text[0] == '-') {
            long long value = 0;
            if (const auto [stop, error] = std::from_chars(begin, end, value);
                error == std::errc() && stop == end && text != "-0")
                return value;
        } else {
            unsigned long long value = 0;
            if (const auto [stop, error] = std::from_chars(begin, end, value);
                error == std::errc() && stop == end && (text.size() == 1 || text[0] != '0'))
                return value;
        }
        return text;
    }
    double value = 0;
    if (const auto [stop, error] = std::from_chars(begin, end, value);
        error == std::errc() && stop == end && std::isfinite(value)) {
        // Only when the number gives back this very text, so the record reads back as written.
        char shortest[64];
        const auto written = std::to_chars(shortest, shortest + sizeof shortest, value);
        if (std::string_view(shortest, static_cast<std::size_t>(written.ptr - shortest)) == text)
            return value;
    }
    return text;
}

std::string ValueText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number_float()) {
        char shortest[64];
        const auto written =
            std::to_chars(shortest, shortest + sizeof shortest, value.get<double>());
        return std::string(shortest, written.ptr);
    }
    throw std::runtime_error("a value is neither a text nor a number");
}

/// A seed as JSON: a number below 2^53, which every reader takes exactly, otherwise its decimal
/// text (readers that take numbers as doubles, JavaScript's and R's, would change it).
Json SeedJson(std::uint64_t seed) {
    if (seed < kExactNumberLimit) return seed;
    return std::to_string(seed);
}

/// A seed written by SeedJson (or as any whole number from 0 to 2^64 - 1).
std::uint64_t SeedOf(const Json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        std::uint64_t seed = 0;
        const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
        if (!text.empty() && error == std::errc() && stop == text.data() + text.size()) return seed;
    }
    throw std::runtime_error("the seed " + value.dump() + " is not a whole number from 0 to " +
                             "18446744073709551615");
}

}  // namespace

std::string RecordPath(const std::string& dataPath) {
    return dataPath + ".json";
}

std::string UtcTimestamp(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string HostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "unknown";
    return name;
}

std::string RecordJson(const Record& record) {
    Json json;
    json["program"] = record.program;
    json["version"] = record.version;
    json["command"] = record.command;
    Json parameters = Json::object();
    for (const auto& [column, value] : record.parameters) {
        parameters[column] = ValueJson(value);
        // A swept parameter's value is the list of its values.
        if (record.sweep)
            for (const auto& axis : record.sweep->axes)
                if (axis.column == column) {
                    parameters[column] = Json::array();
                    for (const auto& each : axis.values)
                        parameters[column].push_back(ValueJson(each));
                }
    }
    json["parameters"] = parameters;
    if (record.sweep) {
        const SweepRecord& sweep = *record.sweep;
        Json axes = Json::array();
        for (const auto& axis : sweep.axes) {
            Json values = Json::array();
            for (const auto& value : axis.values) values.push_back(ValueJson(value));
            axes.push_back({{"column", axis.column}, {"values", values}});
        }
        json["sweep"] = {{"seed", SeedJson(sweep.seed)},
                         {"axes", axes},
                         {"replicates", sweep.replicates},
                         {"shard", sweep.shard ? Json(*sweep.shard) : Json(nullptr)},
                         {"runs", sweep.runs}};
    } else {
        json["seed"] = record.seed ? SeedJson(*record.seed) : Json(nullptr);  // null: none
    }
    json["started"] = record.started;
    json["finished"] = record.finished;
    json["host"] = record.host;
    if (record.halt) {
        json["status"] = record.halt->status;
        json[record.halt->status + "_at"] = record.halt->at;
    } else {
        json["status"] = record.complete ? "complete" : "interrupted";
    }
    if (!record.changes.empty()) json["changes"] = record.changes;
    if (record.runs) json["runs"] = *record.runs;
    if (!record.rows.empty()) json["rows"] = record.rows;
    if (!record.measures.empty()) json["measures"] = record.measures;
    if (record.experiment)
        json["experiment"] = {{"file", record.experiment->file},
                              {"sha256", record.experiment->sha256}};
    json["sha256"] = record.sha256;
    return json.dump(2) + "\n";
}

bool WriteRecord(const std::string& dataPath, Record& record, std::string& error) {
    if (dataPath == "-" || ResolveOutput(dataPath).asItIs) return true;
    const auto digest = FileSha256(dataPath, error);
    if (!digest) return false;
    record.sha256 = *digest;
    const std::string text = RecordJson(record);

    const std::string path = RecordPath(dataPath);
    std::string why;
    auto file = OutputFile::Replace(path, true, why);
    if (!file || !file->Append(text, why) || !file->Commit(why)) {
        error = "cannot write the record " + path + ": " + why;
        return false;
    }
    return true;
}

bool CommitWithRecord(OutputFile& file, Record& record, std::string& error) {
    if (!file.WrittenWhole()) return file.Commit(error);
    std::string why;
    if (!file.Complete(why)) {
        error = why;
        file.Discard();
        return false;
    }
    const auto digest = FileSha256(file.WritingPath(), why);
    if (!digest) {
        error = why;
        file.Discard();
        return false;
    }
    record.sha256 = *digest;
    const std::string text = RecordJson(record);
    const std::string path = RecordPath(file.Path());
    auto recordFile = OutputFile::Replace(path, true, why);
    if (!recordFile || !recordFile->Append(text, why)) {
        error = "cannot write its record " + Quoted(path) + ": " + why;
        file.Discard();
        return false;
    }
    return OutputFile::CommitPair(file, *recordFile, error);
}

std::optional<Record> ReadRecord(const std::string& recordPath, std::string& error) {
    std::ifstream in(recordPath);
    if (!in) {
        error = "cannot read the record " + recordPath + ": " + std::strerror(errno);
        return std::nullopt;
    }
    try {
        const Json json = Json::parse(in);
        Record record;
        record.program = json.at("program").get<std::string>();
        record.version = json.at("version").get<std::string>();
        record.command = json.at("command").get<std::vector<std::string>>();
        for (const auto& [column, value] : json.at("parameters").items())
            if (value.is_array()) {
                std::string list;
                for (const auto& each : value) {
                    if (!list.empty()) list += ',';
                    list += ValueText(each);
                }
                record.parameters.emplace_back(column, list);
            } else {
                record.parameters.emplace_back(column, ValueText(value));
            }
        if (json.contains("seed") && !json.at("seed").is_null())
            record.seed = SeedOf(json.at("seed"));
        if (json.contains("sweep")) {
            const Json& sweepJson = json.at("sweep");
            SweepRecord sweep;
            sweep.seed = SeedOf(sweepJson.at("seed"));
            for (const auto& axisJson : sweepJson.at("axes")) {
                RecordAxis axis;
                axis.column = axisJson.at("column").get<std::string>();
                for (const auto& value : axisJson.at("values"))
                    axis.values.push_back(ValueText(value));
                sweep.axes.push_back(std::move(axis));
            }
            sweep.replicates = sweepJson.at("replicates").get<std::uint64_t>();
            if (!sweepJson.at("shard").is_null())
                sweep.shard = sweepJson.at("shard").get<std::array<std::uint64_t, 2>>();
            sweep.runs = sweepJson.at("runs").get<std::uint64_t>();
            record.sweep = std::move(sweep);
        }
        record.started = json.at("started").get<std::string>();
        record.finished = json.at("finished").get<std::string>();
        record.host = json.at("host").get<std::string>();
        const std::string status = json.at("status").get<std::string>();
        if (status == "stopped" || status == "paused") {
            record.halt = Record::Halt{status, json.at(status + "_at").get<std::int64_t>()};
        } else if (status != "complete" && status != "interrupted") {
            throw std::runtime_error("status is '" + status + "'");
        }
        record.complete = status == "complete";
        if (json.contains("changes"))
            record.changes = json.at("changes").get<std::vector<std::string>>();
        if (json.contains("runs")) record.runs = json.at("runs").get<std::uint64_t>();
        if (json.contains("rows")) record.rows = json.at("rows").get<std::string>();
        if (json.contains("measures"))
            record.measures = json.at("measures").get<std::vector<std::string>>();
        if (json.contains("experiment"))
            record.experiment =
                Record::ExperimentSource{json.at("experiment").at("file").get<std::string>(),
                                         json.at("experiment").at("sha256").get<std::string>()};
        record.sha256 = json.at("sha256").get<std::string>();
        return record;
    } catch (const std::exception& problem) {
        error = "cannot read the record " + recordPath + ": " + problem.what();
        return std::nullopt;
    }
}

}  // namespace common
