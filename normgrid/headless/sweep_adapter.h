#pragma once

#include <memory>

#include "tables/adapter.h"

namespace normgrid {

/// normgrid's part of `normgrid --sweep`: the parameter table (kParameters) as the sweep's
/// parameters, and one run as its rows of measures, as `--headless --seed N --stats FILE` writes
/// them.
std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter();

}  // namespace normgrid
