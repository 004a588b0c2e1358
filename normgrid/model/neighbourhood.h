#pragma once

namespace normgrid {

/// Whom an agent plays against and compares with: the four side cells, or the eight
/// surrounding cells.
enum class Neighbourhood { Four, Eight };

}  // namespace normgrid
