#include "sweep/sweep_record.h"

#include <chrono>

#include "cli/experiment_file.h"
#include "cli/invocation.h"
#include "io/version.h"
#include "tables/measure_table.h"

namespace common::experiment {

Record SweepRecordOf(const Adapter& adapter, const SweepOptions& options, std::uint64_t seed,
                     std::uint64_t runsInSweep, bool merged, const SweepOutcome& outcome) {
    const auto& parameters = adapter.Parameters();
    Record record;
    record.program = std::string(adapter.Program());
    record.version = std::string(Version());
    record.command = cli::RecordCommand();
    for (std::size_t i = 0; i < parameters.size(); ++i)
        record.parameters.emplace_back(parameters[i].column, options.values[i]);
    SweepRecord sweep;
    sweep.seed = seed;
    for (const auto& axis : options.axes)
        sweep.axes.push_back({parameters[axis.parameter].column, axis.values});
    sweep.replicates = options.replicates;
    if (options.shards > 1 && !merged) sweep.shard = {{options.shard, options.shards}};
    sweep.runs = runsInSweep;
    record.sweep = std::move(sweep);
    record.started = outcome.started;
    record.finished = UtcTimestamp(std::chrono::system_clock::now());
    record.host = HostName();
    record.complete = outcome.complete;
    record.runs = outcome.runsInFile;
    record.rows = adapter.RowsKept();
    record.measures = ChosenMeasureGroups().Chosen();
    record.experiment = RecordExperiment();
    return record;
}

}  // namespace common::experiment
