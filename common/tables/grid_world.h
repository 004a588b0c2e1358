#pragma once
// What the two grid worlds (normgrid's agents, sortgrid's residents) offer alike: which cells
// are a cell's neighbours, and the window's items for a world's side and its neighbourhood.

#include "core/visiting_order.h"
#include "tables/choice_table.h"

namespace common {

/// Which cells are a cell's neighbours on a square wrap-around grid: the four side cells, or the
/// eight surrounding cells.
enum class Neighbourhood { Four, Eight };

/// The window's choice group for the side of a square world, in cells: the original world's 50
/// first. Other sides need --headless or a sweep.
inline constexpr ChoiceTable<int, 6> kSideChoices{"Size",
                                                  {{{"50", "50", 50},
                                                    {"100", "100", 100},
                                                    {"200", "200", 200},
                                                    {"500", "500", 500},
                                                    {"1000", "1000", 1000},
                                                    {"2000", "2000", 2000}}}};

/// The items of the choice of a round's visiting order (visiting_order.h), the original's swaps
/// first. The window has no group for it yet.
inline constexpr ChoiceTable<VisitingOrderKind, 2> kVisitingOrderChoices{
    "Visiting order",
    {{{"swaps", "swaps", VisitingOrderKind::Swaps},
      {"uniform", "uniform", VisitingOrderKind::Uniform}}}};

/// The window's choice group for the neighbourhood: the original's four side cells first.
inline constexpr ChoiceTable<Neighbourhood, 2> kNeighbourhoodChoices{
    "Neighbours", {{{"4", "four", Neighbourhood::Four}, {"8", "eight", Neighbourhood::Eight}}}};

}  // namespace common
