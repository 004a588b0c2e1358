#pragma once

#include <memory>

#include "adapter.h"
#include "headless_run.h"

namespace sortgrid {

/// sortgrid's part of `sortgrid --sweep`: the choices as the sweep's parameters (by their option
/// names), and one run as its rows of measures, as `--headless --seed N --stats FILE` writes
/// them. (Takes the options for the shared entry's lookup; the sweep reads its own.)
std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter();
/// The same, as the shared program entry looks it up (the sweep reads its own options).
inline std::unique_ptr<common::experiment::Adapter> MakeSweepAdapter(const HeadlessOptions&) {
    return MakeSweepAdapter();
}

}  // namespace sortgrid
