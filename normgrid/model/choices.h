#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace normgrid {

// The values behind the items of the window's choice groups, in item order (item 0 first).
// The model reads an item index through RunView::ChosenItem and looks its value up here.

/// "Rounds": RoundsToRun.
inline constexpr std::array<std::int32_t, 4> kRoundsItems{50, 100, 500, 1000};
/// "Pmutation": chance that one strategy position flips in a trial variation.
inline constexpr std::array<double, 3> kPmutationItems{0.1, 0.2, 0.5};
/// "DimSize": the number of strategy positions that take part in the rules.
inline constexpr std::array<std::uint8_t, 3> kDimSizeItems{10, 4, 2};
/// "Initial Dist": chance that an initial strategy bit is 0.
inline constexpr std::array<double, 2> kInitialDistItems{0.5, 0.4};

// The items chosen and the boxes checked when the window opens.
inline constexpr int kDefaultRoundsItem = 0;       // 50
inline constexpr int kDefaultPmutationItem = 1;    // 0.2
inline constexpr int kDefaultDimSizeItem = 2;      // 2
inline constexpr int kDefaultInitialDistItem = 0;  // 0.5
inline constexpr bool kDefaultMutationOn = false;
inline constexpr bool kDefaultPunishmentOn = false;

/// The value of `item` (counted from 0) in a table of item values.
template <typename T, std::size_t N>
constexpr T ItemValue(const std::array<T, N>& items, int item) {
    assert(item >= 0 && static_cast<std::size_t>(item) < N);
    return items[static_cast<std::size_t>(item)];
}

}  // namespace normgrid
