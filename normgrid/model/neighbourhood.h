#pragma once

#include "tables/grid_world.h"

namespace normgrid {

/// Whom an agent plays against and compares with: the four side cells, or the eight
/// surrounding cells.
using Neighbourhood = common::Neighbourhood;

}  // namespace normgrid
