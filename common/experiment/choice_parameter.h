#pragma once

#include <string>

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

}  // namespace common::experiment
