#pragma once

#include <memory>

#include "tables/adapter.h"

namespace sortgrid {

/// sortgrid's part of `sortgrid --sweep`: the parameter table (kParameters) as the sweep's
/// parameters, and one run as its rows of measures, as `--headless --seed N --stats FILE` writes
/// them.
std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter();

}  // namespace sortgrid
