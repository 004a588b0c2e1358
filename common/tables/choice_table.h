#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace common {

/// One item of a window's choice group: its text as the window shows it, the same item as the
/// command line takes it, and the value a run reads.
template <typename T>
struct ChoiceItem {
    std::string_view text;
    std::string_view option;
    T value;
};

/// A window's choice group: its caption and its items in the window's order (item 0 first).
/// Which item is chosen when the window opens follows from the default of the parameter whose
/// items these are (parameter_table.h).
template <typename T, std::size_t N>
struct ChoiceTable {
    std::string_view caption;
    std::array<ChoiceItem<T>, N> items;

    static constexpr int Count() { return static_cast<int>(N); }

    /// The value of `item` (counted from 0), which must be one of the table's.
    constexpr T Value(int item) const {
        assert(item >= 0 && item < Count());
        return items[static_cast<std::size_t>(item)].value;
    }
    /// The item whose value is `value`, or -1 when no item has it.
    constexpr int ItemOf(T value) const {
        for (int item = 0; item < Count(); ++item) {
            if (items[static_cast<std::size_t>(item)].value == value) return item;
        }
        return -1;
    }
    /// The items as the command line takes them, in item order.
    std::vector<std::string> OptionTexts() const {
        std::vector<std::string> texts;
        for (const ChoiceItem<T>& item : items) texts.emplace_back(item.option);
        return texts;
    }
    /// The items as the command line takes them, separated by ", ".
    std::string OptionList() const {
        std::string list;
        for (const ChoiceItem<T>& item : items)
            list.append(list.empty() ? "" : ", ").append(item.option);
        return list;
    }
};

/// The values from `low` to `high` that a rule reading a number can take; a run without a window
/// and a sweep accept any of them, the window only its table's items.
template <typename T>
struct ValueRange {
    T low;
    T high;
};

}  // namespace common
