#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include "choice_table.h"
#include "command_line.h"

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

/// Registers `--name NUMBER` for a choice whose rule reads a number: a run without a window takes
/// any value in `range`, so that it can look between the window's items; the window offers only
/// the table's items, and a value outside them without --headless is bad input saying so.
/// After parsing, `value` holds the number given, and keeps its value when the option is absent.
template <typename T, std::size_t N>
void AddRangeOption(CommandLine& commandLine, const std::string& name, const std::string& help,
                    const ChoiceTable<T, N>& table, ValueRange<T> range, T& value) {
    static_assert(std::is_arithmetic_v<T>);
    auto number = std::make_shared<double>(std::numeric_limits<double>::quiet_NaN());
    std::string items;
    for (std::size_t item = 0; item < N; ++item)
        items += std::string(item == 0 ? "" : ", ") + std::string(table.items[item].option);
    commandLine.AddNumber(name, help + "; the window offers " + items,
                          static_cast<double>(range.low), static_cast<double>(range.high),
                          std::is_integral_v<T>, *number);
    commandLine.AfterParse([number, &value] {
        if (!std::isnan(*number)) value = static_cast<T>(*number);
    });
    commandLine.AddCheck([number, &table, name, items](bool headless) -> std::string {
        if (headless || std::isnan(*number) || table.ItemOf(static_cast<T>(*number)) >= 0)
            return {};
        return "the window offers --" + name + " " + items +
               " only; other values need --headless or --sweep";
    });
}

}  // namespace common
