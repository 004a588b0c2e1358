#pragma once

#include "world.h"

namespace normgrid {

/// The Shannon entropy (natural logarithm) of the distribution of StrategyCodes over the 2,500
/// agents: 0 when all agents hold the same strategy, at most ln 2^DimSize.
double StrategyEntropy(const World& world);

}  // namespace normgrid
