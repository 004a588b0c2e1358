#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "tables/measure_table.h"

namespace common {

/// The names of `text`, a comma-separated list ("domains,clusters"), or nothing when one of them
/// is not in `groups` or is given twice (`why` then says so).
inline std::vector<std::string> MeasureGroupsOf(std::string_view text,
                                                const std::vector<std::string>& groups,
                                                std::string& why) {
    std::vector<std::string> chosen;
    std::string list;
    for (const std::string& group : groups) list += (list.empty() ? "" : ", ") + group;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string name(text.substr(start, end - start));
        if (std::find(groups.begin(), groups.end(), name) == groups.end()) {
            why = Quoted(name) + " is no group of measures; the groups are " + list;
            return {};
        }
        if (std::find(chosen.begin(), chosen.end(), name) != chosen.end()) {
            why = Quoted(name) + " is given twice";
            return {};
        }
        chosen.push_back(name);
        start = end + 1;
    }
    return chosen;
}

/// Chooses the groups of measures that a file's record names (its table has their columns), so
/// that reading the file expects them; empty when they are all the program's, else why not.
inline std::string ChooseRecordedMeasureGroups(const std::vector<std::string>& recorded) {
    const auto& available = ChosenMeasureGroups().Available();
    for (const std::string& group : recorded) {
        if (std::find(available.begin(), available.end(), group) == available.end())
            return "its record names the group of measures " + Quoted(group) +
                   ", which this program does not have";
    }
    ChosenMeasureGroups().Choose(recorded);
    return {};
}

/// Registers `--measures GROUP[,GROUP...]`, which asks the runs to compute and report the
/// measures of these groups besides the measures of every run (the program's
/// ChosenMeasureGroups). Without it, no group is computed and every table is what it always was.
inline void AddMeasureGroupsOption(CommandLine& commandLine, std::vector<std::string> groups) {
    if (groups.empty()) return;
    auto text = std::make_shared<std::string>();
    std::string list;
    for (const std::string& group : groups) list += (list.empty() ? "" : ", ") + group;
    commandLine.AddValue(
        "measures", "GROUP,...",
        "Also compute and report the measures of these groups (" + list +
            ": see Measures below), in --stats, the plot and Save data...",
        [groups](const std::string& value) {
            std::string why;
            MeasureGroupsOf(value, groups, why);
            return why;
        },
        *text);
    commandLine.AfterParse([text, groups] {
        std::string why;
        if (!text->empty()) ChosenMeasureGroups().Choose(MeasureGroupsOf(*text, groups, why));
    });
}

}  // namespace common
