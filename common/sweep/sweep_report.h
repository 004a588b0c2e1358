#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/invocation.h"
#include "sweep/sweep_options.h"
#include "tables/adapter.h"

namespace common {

/// What is made from a sweep's finished file: `--summary FILE|-`, `--plot FILE.png|FILE.svg`
/// and the measure it draws, `--plot-measure NAME`.
struct SweepReportOptions {
    std::string summary;
    std::string plot;
    std::string plotMeasure;  // empty: the program's default
    bool overwrite = false;   // --overwrite: an existing summary or plot is replaced
};

/// The measure a program's sweep plot draws unless told: normgrid's agreement, sortgrid's
/// similar, walkflow's lane_order; another program's last measure.
std::string DefaultPlotMeasure(const experiment::Adapter& adapter);

/// Takes `--summary`, `--plot` and `--plot-measure` (with their values, as `--name VALUE` or
/// `--name=VALUE`) out of `args`. Returns nothing with `error` holding one line when one lacks
/// its value or is given twice.
std::optional<SweepReportOptions> TakeSweepReportOptions(std::vector<std::string>& args,
                                                         std::string& error);

/// Checks the report's options before anything runs: a known picture format, a measure the
/// program has, files of their own (none of them, nor their records and partial files, the
/// sweep's file `data` or its record, nor each other's), files that can be written and that
/// exist only with --overwrite and never hold a sweep's results, and, when `varied` (the varied
/// parameters' columns) is given, one or two of them for the plot. Returns one line, or empty.
std::string CheckSweepReportOptions(const experiment::Adapter& adapter, SweepReportOptions& options,
                                    const std::string& data,
                                    const std::vector<std::string>* varied = nullptr);

/// Writes the summary and the plot asked for from the sweep's file `data`, each with its record
/// (taken from `data`'s record, with `command` as the command), once the file is read against its
/// record (experiment::ReadFinishedSweep). Returns 0, or after one line on `err` `badFile` when
/// the file or its record is refused and 1 when a file cannot be written.
int WriteSweepReport(const experiment::Adapter& adapter, const SweepReportOptions& options,
                     const std::string& data, const std::vector<std::string>& command,
                     std::ostream& out, std::ostream& err, int badFile = 1);

/// `<program> --sweep ARGS...` with `--every N` or `--final` (the sweep then runs on a
/// ThinnedAdapter; the sweep's parser reads them, ParseSweepOptions) and `--summary`, `--plot`
/// and `--plot-measure` among ARGS: takes those three out, checks them before anything runs (they
/// need the sweep's `--out FILE` and the whole sweep, so not `--shard`), hands the rest to `sweep`
/// and, once it has finished the file with status 0, writes the report from it. With `--dry-run`,
/// once the sweep accepts the options, prints the plan (DryRunPlan) instead of the number of runs.
/// `command` is the whole command line. Returns the exit status.
int RunSweepWithReport(
    const experiment::Adapter& adapter, std::vector<std::string> args,
    const std::vector<std::string>& command,
    const std::function<int(const experiment::Adapter&, const std::vector<std::string>&,
                            std::ostream& out)>& sweep,
    std::ostream& out, std::ostream& err);

/// How RunSweepWithReport hands the sweep on: the adapter to run (thinned when asked), the
/// sweep's options as it read them (nullptr when it refused them or they ask for --help: the
/// sweep then reads `args` itself to say so), and the arguments.
using SweepRun =
    std::function<int(const experiment::Adapter&, const experiment::SweepOptions* options,
                      const std::vector<std::string>& args, std::ostream& out)>;

/// The same, the sweep handed the options read here, so that they are read once.
int RunSweepWithReport(const experiment::Adapter& adapter, std::vector<std::string> args,
                       const std::vector<std::string>& command, const SweepRun& sweep,
                       std::ostream& out, std::ostream& err);

/// The same for the program's command line read (`--sweep` first).
int RunSweepWithReport(const experiment::Adapter& adapter, const cli::Invocation& invocation,
                       const SweepRun& sweep, std::ostream& out, std::ostream& err);

/// `<program> --summarize SWEEP.csv --out FILE|- [--plot FILE] [--plot-measure NAME]
/// [--overwrite]`: the summary of a finished sweep's (or merged) file, read against its record.
/// `args` follow `--summarize`; `command` is the whole command line. Returns the exit status: 0, 1
/// (a failed read or write) or 2 (bad input, before anything is written).
int RunSummarizeCommand(const experiment::Adapter& adapter, const std::vector<std::string>& args,
                        const std::vector<std::string>& command, std::ostream& out,
                        std::ostream& err);

}  // namespace common
