#pragma once

#include <string>
#include <type_traits>

#include "choice_table.h"
#include "parameter.h"

namespace common::experiment {

/// A window's choice group as a sweep's parameter: its items as the command line takes them,
/// the window's initial item as the default.
template <typename T, std::size_t N>
Parameter ChoiceParameter(std::string name, const ChoiceTable<T, N>& table, std::string help) {
    std::vector<std::string> texts = table.OptionTexts();
    std::string initial = texts[static_cast<std::size_t>(table.initialItem)];
    return Parameter::Choice(std::move(name), std::move(texts), std::move(initial),
                             std::move(help));
}

/// A window's choice group whose rule reads a number, as a sweep's parameter: any value in
/// `range` (whole numbers for an integer choice), the window's initial item as the default.
template <typename T, std::size_t N>
Parameter RangeParameter(std::string name, const ChoiceTable<T, N>& table, ValueRange<T> range,
                         std::string help) {
    if constexpr (std::is_integral_v<T>)
        return Parameter::Integer(std::move(name), range.low, range.high, table.InitialValue(),
                                  std::move(help));
    else
        return Parameter::Real(std::move(name), range.low, range.high, table.InitialValue(),
                               std::move(help));
}

}  // namespace common::experiment
