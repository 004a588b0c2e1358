#include "cli/experiment_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <utility>

#include "core/quoted.h"
#include "io/sha256.h"

namespace common {

namespace {

// The keys of the file's top level that stand for one sweep option each, with the option.
const std::vector<std::pair<std::string, std::string>> kOptionKeys = {
    {"replicates", "--replicates"},    {"seed", "--seed"},
    {"measures", "--measures"},        {"out", "--out"},
    {"summary", "--summary"},          {"plot", "--plot"},
    {"plot-measure", "--plot-measure"}};

std::string JoinedKeys() {
    std::string keys = "program";
    for (const auto& [key, option] : kOptionKeys) keys += ", " + key;
    return keys + ", rows, vary, fixed";
}

// A value of the file as the command line writes it: numbers as the shortest text that reads
// back as the same number, switches as on and off. Nothing for a table, an array or a date.
std::optional<std::string> ValueText(const toml::node& node) {
    if (const auto* text = node.as_string()) return text->get();
    if (const auto* whole = node.as_integer()) return std::to_string(whole->get());
    if (const auto* flag = node.as_boolean()) return std::string(flag->get() ? "on" : "off");
    if (const auto* real = node.as_floating_point()) {
        char buffer[64];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, real->get());
        if (error != std::errc()) return std::nullopt;
        return std::string(buffer, end);
    }
    return std::nullopt;
}

// A TOML basic string of `text`: in double quotes, with quotes, backslashes and control
// characters escaped.
std::string TomlString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// A value as the file writes it: a whole number or a real as a number, else a string.
std::string TomlValue(const std::string& text) {
    if (!text.empty()) {
        long long whole = 0;
        const char* end = text.data() + text.size();
        if (auto [stop, error] = std::from_chars(text.data(), end, whole);
            error == std::errc() && stop == end && (text[0] != '0' || text.size() == 1))
            return text;
        double real = 0;
        if (auto [stop, error] = std::from_chars(text.data(), end, real);
            error == std::errc() && stop == end && text.find_first_of("eE") == std::string::npos &&
            text.find('.') != std::string::npos && text.front() != '.' && text.back() != '.')
            return text;
    }
    return TomlString(text);
}

}  // namespace

std::optional<Experiment> ReadExperimentFile(const std::string& path, std::string_view program,
                                             std::string& error) {
    const std::string name = "--experiment " + Quoted(path);
    toml::table file;
    try {
        file = toml::parse_file(path);
    } catch (const toml::parse_error& failure) {
        const auto& where = failure.source().begin;
        error = name + ": " +
                (where.line == 0 ? std::string(failure.description())
                                 : "line " + std::to_string(where.line) + ": " +
                                       std::string(failure.description()));
        return std::nullopt;
    }
    Experiment experiment;
    auto& args = experiment.arguments;
    const auto* programNode = file.get("program");
    if (programNode == nullptr || !programNode->is_string()) {
        error = name + " names no program (program = \"" + std::string(program) + "\")";
        return std::nullopt;
    }
    if (programNode->as_string()->get() != program) {
        error = name + " is an experiment of " + Quoted(programNode->as_string()->get()) +
                ", not of " + std::string(program);
        return std::nullopt;
    }
    for (const auto& [key, node] : file) {
        const std::string keyText(key.str());
        if (keyText == "program" || keyText == "vary" || keyText == "fixed" || keyText == "rows")
            continue;
        const auto option = std::find_if(kOptionKeys.begin(), kOptionKeys.end(),
                                         [&](const auto& entry) { return entry.first == keyText; });
        if (option == kOptionKeys.end()) {
            error = name + ": unknown key " + Quoted(keyText) + "; the keys are " + JoinedKeys();
            return std::nullopt;
        }
        const auto value = ValueText(node);
        if (!value || node.is_boolean()) {
            error = name + ": " + keyText + " takes a number or a text";
            return std::nullopt;
        }
        args.insert(args.end(), {option->second, *value});
    }
    if (const auto* rows = file.get("rows")) {
        const auto* text = rows->as_string();
        const std::string kept = text != nullptr ? text->get() : std::string();
        if (kept == "final") {
            args.push_back("--final");
        } else if (kept.starts_with("every ")) {
            args.insert(args.end(), {"--every", kept.substr(6)});
        } else if (kept != "all") {
            error = name + ": rows takes \"all\", \"final\" or \"every N\"";
            return std::nullopt;
        }
    }
    if (const auto* vary = file.get("vary")) {
        const auto* axes = vary->as_array();
        if (axes == nullptr) {
            error = name + ": vary is a list of [[vary]] tables, each with parameter and values";
            return std::nullopt;
        }
        for (const auto& axisNode : *axes) {
            const auto* axis = axisNode.as_table();
            const auto* parameter = axis != nullptr ? axis->get("parameter") : nullptr;
            const auto* values = axis != nullptr ? axis->get("values") : nullptr;
            if (parameter == nullptr || !parameter->is_string() || values == nullptr ||
                axis->size() != 2) {
                error = name + ": each [[vary]] has parameter = \"NAME\" and values, nothing else";
                return std::nullopt;
            }
            std::string list;
            if (const auto* items = values->as_array()) {
                for (const auto& item : *items) {
                    const auto text = ValueText(item);
                    if (!text) {
                        error = name + ": the values of " + parameter->as_string()->get() +
                                " are numbers, texts or switches";
                        return std::nullopt;
                    }
                    list += (list.empty() ? "" : ",") + *text;
                }
            } else if (const auto text = ValueText(*values)) {
                list = *text;
            }
            args.insert(args.end(), {"--vary", parameter->as_string()->get() + "=" + list});
        }
    }
    if (const auto* fixedNode = file.get("fixed")) {
        const auto* fixed = fixedNode->as_table();
        if (fixed == nullptr) {
            error = name + ": fixed is a table of parameters and their values";
            return std::nullopt;
        }
        for (const auto& [key, node] : *fixed) {
            // A parameter by its option name or its column (initial-dist, initial_dist).
            std::string option(key.str());
            std::replace(option.begin(), option.end(), '_', '-');
            const auto value = ValueText(node);
            if (!value) {
                error = name + ": the value of " + std::string(key.str()) +
                        " is a number, a text or a switch";
                return std::nullopt;
            }
            args.push_back("--" + option + "=" + *value);
        }
    }
    std::string hashError;
    const auto sha256 = FileSha256(path, hashError);
    if (!sha256) {
        error = name + ": " + hashError;
        return std::nullopt;
    }
    experiment.sha256 = *sha256;
    return experiment;
}

std::string ExperimentFileText(std::string_view program, const std::vector<std::string>& arguments,
                               const std::string& comment) {
    std::string head = "# " + comment + "\nprogram = " + TomlString(program) + "\n";
    std::string axes;
    std::string fixed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        const bool hasNext = i + 1 < arguments.size();
        if (arg == "--final") {
            head += "rows = \"final\"\n";
        } else if (arg == "--every" && hasNext) {
            head += "rows = \"every " + arguments[++i] + "\"\n";
        } else if (arg == "--vary" && hasNext) {
            const std::string& axis = arguments[++i];
            const auto equals = axis.find('=');
            if (equals == std::string::npos) continue;
            axes += "\n[[vary]]\nparameter = " + TomlString(axis.substr(0, equals)) +
                    "\nvalues = " + TomlString(axis.substr(equals + 1)) + "\n";
        } else if (const auto option =
                       std::find_if(kOptionKeys.begin(), kOptionKeys.end(),
                                    [&](const auto& entry) { return entry.second == arg; });
                   option != kOptionKeys.end() && hasNext) {
            const std::string& value = arguments[++i];
            head += option->first + " = " +
                    (option->first == "replicates" || option->first == "seed" ? TomlValue(value)
                                                                              : TomlString(value)) +
                    "\n";
        } else if (arg.starts_with("--") && arg.find('=') != std::string::npos) {
            const auto equals = arg.find('=');
            fixed += arg.substr(2, equals - 2) + " = " + TomlValue(arg.substr(equals + 1)) + "\n";
        }
    }
    return head + axes + (fixed.empty() ? "" : "\n[fixed]\n" + fixed);
}

namespace {

// The option an argument names, without its value: "--rounds" of "--rounds=20"; empty for a
// word that is no option.
std::string OptionName(const std::string& arg) {
    if (!arg.starts_with("--")) return {};
    const std::string name = arg.substr(0, arg.find('='));
    // The rows kept are one choice, made by --final or --every.
    return name == "--final" || name == "--every" ? std::string("rows") : name;
}

// The arguments as options, each with the words that belong to it (its value when it is given
// as the next word): the file's arguments are written by ReadExperimentFile, so every option
// with a value but the switches --final is followed by it unless written NAME=VALUE.
std::vector<std::vector<std::string>> Grouped(const std::vector<std::string>& args) {
    std::vector<std::vector<std::string>> groups;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::vector<std::string> group{args[i]};
        const bool takesNext = args[i].starts_with("--") &&
                               args[i].find('=') == std::string::npos && args[i] != "--final" &&
                               i + 1 < args.size() && !args[i + 1].starts_with("--");
        if (takesNext) group.push_back(args[++i]);
        groups.push_back(std::move(group));
    }
    return groups;
}

std::optional<Record::ExperimentSource>& KeptExperiment() {
    static std::optional<Record::ExperimentSource> source;
    return source;
}

}  // namespace

std::optional<ExpandedSweep> ExpandExperiment(const std::vector<std::string>& args,
                                              std::string_view program, std::string& error) {
    ExpandedSweep expanded;
    std::string file;
    bool given = false;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        if (arg == "--experiment-arguments") {
            expanded.printOnly = true;
            continue;
        }
        if (arg != "--experiment" && !arg.starts_with("--experiment=")) {
            rest.push_back(arg);
            continue;
        }
        if (given) {
            error = "--experiment is given twice";
            return std::nullopt;
        }
        given = true;
        if (arg == "--experiment") {
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
                error = "--experiment needs a file: --experiment FILE.toml";
                return std::nullopt;
            }
            file = args[++i];
        } else {
            file = arg.substr(std::string_view("--experiment=").size());
            if (file.empty()) {
                error = "--experiment needs a file: --experiment FILE.toml";
                return std::nullopt;
            }
        }
    }
    if (!given) {
        expanded.arguments = std::move(rest);
        return expanded;
    }
    const auto experiment = ReadExperimentFile(file, program, error);
    if (!experiment) return std::nullopt;
    expanded.source = Record::ExperimentSource{file, experiment->sha256};
    // The command line's options win over the file's of the same name.
    std::vector<std::string> typed;
    bool typedAxes = false;
    for (const auto& group : Grouped(rest)) {
        typed.push_back(OptionName(group.front()));
        typedAxes = typedAxes || typed.back() == "--vary";
    }
    for (const auto& group : Grouped(experiment->arguments)) {
        const std::string name = OptionName(group.front());
        const bool overridden = name == "--vary"
                                    ? typedAxes
                                    : std::find(typed.begin(), typed.end(), name) != typed.end();
        if (!overridden)
            expanded.arguments.insert(expanded.arguments.end(), group.begin(), group.end());
    }
    expanded.arguments.insert(expanded.arguments.end(), rest.begin(), rest.end());
    return expanded;
}

void KeepRecordExperiment(std::optional<Record::ExperimentSource> source) {
    KeptExperiment() = std::move(source);
}

const std::optional<Record::ExperimentSource>& RecordExperiment() {
    return KeptExperiment();
}

}  // namespace common
