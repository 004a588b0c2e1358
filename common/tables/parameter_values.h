#pragma once
// A run's parameters as texts under their columns, as the records of the files it writes give
// them: read from a program's parameter table (parameter_table.h).

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "tables/parameter_table.h"

namespace common {

/// A parameter's value in `choices` as the command line writes it: an item's command-line text
/// (empty when no item has the value), a number, or for a switch "on" when the option is in force.
template <typename Choices, typename T, std::size_t N>
std::string ValueText(const ItemParameter<Choices, T, N>& parameter, const Choices& choices) {
    const int item = parameter.window.ItemOf(choices.*parameter.field);
    return item < 0 ? std::string()
                    : std::string(parameter.window.items[static_cast<std::size_t>(item)].option);
}
template <typename Choices, typename T, std::size_t N>
std::string ValueText(const NumberParameter<Choices, T, N>& parameter, const Choices& choices) {
    return NumberText(choices.*parameter.field);
}
template <typename Choices>
std::string ValueText(const SwitchParameter<Choices>& parameter, const Choices& choices) {
    return SwitchOn(parameter, choices) ? "on" : "off";
}

/// Every parameter of `table` with its value in `choices`, under its column, in the table's order.
template <typename Table, typename Choices>
std::vector<std::pair<std::string, std::string>> ParameterValues(const Table& table,
                                                                 const Choices& choices) {
    std::vector<std::pair<std::string, std::string>> values;
    table.ForEach([&](const auto& entry) {
        values.emplace_back(std::string(entry.column), ValueText(entry, choices));
    });
    return values;
}

}  // namespace common
