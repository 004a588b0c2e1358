#pragma once

#include <memory>
#include <string>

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

}  // namespace common
