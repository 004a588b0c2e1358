#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/parameter.h"

namespace common::experiment {

/// Performs runs one after another on one thread; a sweep makes one per thread, so everything a
/// run needs of its own (the world, the random source, buffers) lives here and is reused.
class Runner {
  public:
    virtual ~Runner() = default;
    /// One run with these settings and this seed, exactly what `--headless --seed SEED` with the
    /// same values and `--stats` does: appends the run's stats rows to `rows`, each ending in
    /// '\n', in the columns of Adapter::StatsHeader and without the sweep's columns. It may throw
    /// std::exception; the sweep then stops with the message.
    virtual void Run(const Settings& settings, std::uint64_t seed, std::string& rows) = 0;
};

/// What a program supplies to be swept.
class Adapter {
  public:
    virtual ~Adapter() = default;
    /// The program's name, for messages.
    virtual std::string_view Program() const = 0;
    /// Every parameter that shapes a run, in the order of the file's columns.
    virtual const std::vector<Parameter>& Parameters() const = 0;
    /// The stats columns, comma separated, without the '\n': "round,kept,entropy".
    virtual std::string_view StatsHeader() const = 0;
    /// A new runner; called once per thread, from that thread.
    virtual std::unique_ptr<Runner> NewRunner() const = 0;
    /// Which rows of each run the file keeps, as its record says it: "all", "every N", "final".
    virtual std::string RowsKept() const { return "all"; }
    /// Why a run with these settings cannot be made (one line: parameters that each take any of
    /// their values but do not fit together), or empty. The sweep asks it of every combination
    /// before its first run, so that such a sweep is refused before anything runs.
    virtual std::string SettingsProblem(const Settings& /*settings*/) const { return {}; }
    /// The integer parameter that sets a run's rounds (steps): a run's table has a row for round
    /// 0 and one for each round, fewer when the run ends early. Empty when the program has none.
    /// A dry run reckons the file's rows from it, without running the model.
    virtual std::string_view LengthParameter() const { return {}; }
};

}  // namespace common::experiment
