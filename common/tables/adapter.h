#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/table_rows.h"
#include "tables/parameter.h"

namespace common::experiment {

/// Performs runs one after another on one thread; a sweep makes one per thread, so everything a
/// run needs of its own (the world, the random source, buffers) lives here and is reused.
class Runner {
  public:
    virtual ~Runner() = default;
    /// One run with these settings and this seed, exactly what `--headless --seed SEED` with the
    /// same values and `--stats` does: adds the run's stats rows to `rows` as values, a cell for
    /// each of Adapter::StatsColumns and without the sweep's columns; the cells are the text of
    /// the --stats table's fields. It may throw std::exception; the sweep then stops with the
    /// message.
    virtual void Run(const Settings& settings, std::uint64_t seed, TableRows& rows) = 0;
};

/// What a program supplies to be swept.
class Adapter {
  public:
    virtual ~Adapter() = default;
    /// The program's name, for messages.
    virtual std::string_view Program() const = 0;
    /// Every parameter that shapes a run, in the order of the file's columns.
    virtual const std::vector<Parameter>& Parameters() const = 0;
    /// The stats columns of a run's rows, the round's (step's) first: the names and kinds of
    /// the --stats table's columns.
    virtual TableSchema StatsColumns() const = 0;
    /// Their header, comma separated, without the '\n': "round,kept,entropy".
    std::string StatsHeader() const { return StatsColumns().Header(); }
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
