#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tables/adapter.h"

namespace common {

/// `<program> --experiment-of SWEEP.csv`: the experiment file (cli/experiment_file.h) of the
/// sweep that wrote SWEEP.csv, read from the record beside it, on `out`: every parameter with
/// its value, the axes, replicates, seed, rows kept, measures and the file, so that
/// `<program> --sweep --experiment FILE --out OTHER.csv` repeats the sweep byte for byte.
/// Returns 0, or 2 after one line on `err` when there is no such record or it is another
/// program's or no sweep's.
int WriteExperimentOf(const experiment::Adapter& adapter, const std::vector<std::string>& args,
                      std::ostream& out, std::ostream& err);

}  // namespace common
