#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include "cli/command_line.h"
#include "tables/choice_table.h"
#include "tables/parameter_table.h"

namespace common {

/// Registers `--name VALUE` with the table's items as the command line takes them; after
/// parsing, `value` holds the value of the item given, and keeps its value when the option is
/// absent.
template <typename T, std::size_t N>
void AddChoiceOption(CommandLine& commandLine, const std::string& name, const std::string& help,
                     const ChoiceTable<T, N>& table, T& value) {
    auto item = std::make_shared<int>(-1);
    commandLine.AddChoice(name, help, table.OptionTexts(), *item);
    commandLine.AfterParse([item, &table, &value] {
        if (*item >= 0) value = table.Value(*item);
    });
}

/// Registers `--name NUMBER` for a choice whose rule reads a number: a run takes any value in
/// `range`, the window too (its choice group's items are the quick choices, its settings panel
/// holds any value). After parsing, `value` holds the number given, and keeps its value when
/// the option is absent.
template <typename T, std::size_t N>
void AddRangeOption(CommandLine& commandLine, const std::string& name, const std::string& help,
                    const ChoiceTable<T, N>& table, ValueRange<T> range, T& value) {
    static_assert(std::is_arithmetic_v<T>);
    auto number = std::make_shared<double>(std::numeric_limits<double>::quiet_NaN());
    const std::string items = table.OptionList();
    commandLine.AddNumber(name, N == 0 ? help : help + "; the window offers " + items,
                          static_cast<double>(range.low), static_cast<double>(range.high),
                          std::is_integral_v<T>, *number);
    commandLine.AfterParse([number, &value] {
        if (!std::isnan(*number)) value = static_cast<T>(*number);
    });
}

/// The help of a parameter as the run's --help shows it: its help and its default.
template <typename Entry>
std::string HelpWithDefault(const Entry& parameter) {
    return std::string(parameter.help) + "; default " + DefaultText(parameter);
}

/// Registers one parameter of a table as an option that sets its field of `choices`.
template <typename Choices, typename T, std::size_t N>
void AddParameterOption(CommandLine& commandLine, const ItemParameter<Choices, T, N>& parameter,
                        Choices& choices) {
    const std::string name(parameter.option);
    AddChoiceOption(commandLine, name, HelpWithDefault(parameter), parameter.window,
                    choices.*parameter.field);
}
template <typename Choices, typename T, std::size_t N>
void AddParameterOption(CommandLine& commandLine, const NumberParameter<Choices, T, N>& parameter,
                        Choices& choices) {
    AddRangeOption(commandLine, std::string(parameter.option), HelpWithDefault(parameter),
                   parameter.window, parameter.range, choices.*parameter.field);
}
template <typename Choices>
void AddParameterOption(CommandLine& commandLine, const SwitchParameter<Choices>& parameter,
                        Choices& choices) {
    auto given = std::make_shared<bool>(false);
    commandLine.AddFlag(std::string(parameter.option), HelpWithDefault(parameter), *given);
    commandLine.AfterParse([given, &parameter, &choices] {
        if (*given) choices.*parameter.field = parameter.optionTicks;
    });
}

/// Registers every parameter of `table` as an option of the run, in the table's order; after
/// parsing, `choices` holds the values given and keeps the others.
template <typename Choices, typename... Entries>
void AddParameterOptions(CommandLine& commandLine, const ParameterTable<Entries...>& table,
                         Choices& choices) {
    table.ForEach(
        [&](const auto& parameter) { AddParameterOption(commandLine, parameter, choices); });
}

}  // namespace common
