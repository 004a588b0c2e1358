#pragma once
// A program's parameter table: every parameter that shapes a run, declared once. The run's
// command line and its --help, the sweep's parameters and its --sweep --help, the sweep file's
// columns and the window's choice groups and check boxes all read it.
//
//     struct Choices {              // the run's values; each default is stated here once
//         int rounds = 50;
//         bool lifeTime = false;
//     };
//     inline constexpr common::NumberParameter<Choices, int, 4> kRounds{
//         .option = "rounds", .column = "rounds", .help = "Rounds to run",
//         .field = &Choices::rounds,
//         .window = {"Rounds", {{{"1", "1", 1}, {"50", "50", 50}, ...}}},
//         .range = {1, 100000}};
//     inline constexpr common::SwitchParameter<Choices> kLifeTime{...};
//     inline constexpr common::ParameterTable kParameters{kRounds, kLifeTime};
//
// A new parameter is its field in Choices, its entry and its name in the table. A parameter the
// window's fixed layout has no control of is a NumberParameter with no items (N = 0), or an
// ItemParameter or SwitchParameter with `.inWindow = false`; the window's settings panel gives
// it a control all the same (SimulationForm::AddSettingsPanel), so the window takes every value.

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "tables/choice_table.h"

namespace common {

/// A parameter given as one of a window's choice group's items, and nothing between them.
template <typename Choices, typename T, std::size_t N>
struct ItemParameter {
    std::string_view option;   // on the command line, without the dashes: "crowd-form"
    std::string_view column;   // its column in a sweep's file
    std::string_view help;     // one line; the readers add the default and the allowed values
    T Choices::*field;         // the field of Choices that it sets
    ChoiceTable<T, N> window;  // its items (the command line's too) and the window's group
    // false: the fixed layout has no group for it (the settings panel lists its items)
    bool inWindow = true;
};

/// A parameter whose rule reads a number: the window's choice group offers its items, and a run
/// (its settings panel in the window, without one, a sweep) any value in `range`.
template <typename Choices, typename T, std::size_t N>
struct NumberParameter {
    static_assert(std::is_arithmetic_v<T>);
    std::string_view option;
    std::string_view column;
    std::string_view help;
    T Choices::*field;
    ChoiceTable<T, N> window;
    ValueRange<T> range;
};

/// A check box of the window. The command line's switch ticks it, or, for a box ticked by
/// default, unticks it (`--no-pause`: optionTicks false).
template <typename Choices>
struct SwitchParameter {
    std::string_view option;
    std::string_view column;
    std::string_view help;
    bool Choices::*field;
    std::string_view caption;  // the check box's
    bool optionTicks = true;
    // false: the fixed layout has no check box for it (the settings panel has one)
    bool inWindow = true;
};

/// The shortest text of `value` that reads back as `value`: "50", "0.25".
template <typename T>
std::string NumberText(T value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;  // 64 characters hold any number
    return std::string(buffer, end);
}

/// Whether `choices` put a switch's option in force (`--no-pause` with "pause" unticked).
template <typename Choices>
constexpr bool SwitchOn(const SwitchParameter<Choices>& parameter, const Choices& choices) {
    return choices.*parameter.field == parameter.optionTicks;
}

/// The default of a parameter (the field's value in `Choices{}`) as the command line writes it:
/// an item's command-line text, a number, or for a switch "on" when the option is in force.
template <typename Choices, typename T, std::size_t N>
std::string DefaultText(const ItemParameter<Choices, T, N>& parameter) {
    const int item = parameter.window.ItemOf(Choices{}.*parameter.field);
    return std::string(parameter.window.items[static_cast<std::size_t>(item)].option);
}
template <typename Choices, typename T, std::size_t N>
std::string DefaultText(const NumberParameter<Choices, T, N>& parameter) {
    return NumberText(Choices{}.*parameter.field);
}
template <typename Choices>
std::string DefaultText(const SwitchParameter<Choices>& parameter) {
    return SwitchOn(parameter, Choices{}) ? "on" : "off";
}

/// Whether the window can show the default: an item's value, or a switch.
template <typename Choices, typename T, std::size_t N>
constexpr bool WindowShowsDefault(const ItemParameter<Choices, T, N>& parameter) {
    return parameter.window.ItemOf(Choices{}.*parameter.field) >= 0;
}
template <typename Choices, typename T, std::size_t N>
constexpr bool WindowShowsDefault(const NumberParameter<Choices, T, N>& parameter) {
    return N == 0 || parameter.window.ItemOf(Choices{}.*parameter.field) >= 0;
}
template <typename Choices>
constexpr bool WindowShowsDefault(const SwitchParameter<Choices>&) {
    return true;
}

/// A program's parameters in the order of its options and of a sweep file's columns. It holds
/// the entries by reference: they are constants of the program.
template <typename... Entries>
class ParameterTable {
  public:
    constexpr explicit ParameterTable(const Entries&... entries) : entries_(entries...) {}

    /// Calls `visit(entry)` for each entry in order.
    template <typename Visit>
    constexpr void ForEach(Visit&& visit) const {
        std::apply([&visit](const auto&... entry) { (visit(entry), ...); }, entries_);
    }

    /// Whether the window opens with every default shown (checked once, at compile time).
    constexpr bool WindowShowsDefaults() const {
        bool shown = true;
        ForEach([&shown](const auto& entry) { shown = shown && WindowShowsDefault(entry); });
        return shown;
    }

    static constexpr std::size_t Size() { return sizeof...(Entries); }

  private:
    std::tuple<const Entries&...> entries_;
};

}  // namespace common
