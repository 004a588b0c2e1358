#include "sweep_report.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "dry_run_plan.h"
#include "output_file.h"
#include "record.h"
#include "resume_from_record.h"
#include "sweep_plot.h"
#include "sweep_summary.h"
#include "thinned_adapter.h"
#include "version.h"

namespace common {
namespace {

/// The measures of a program: its stats columns after the first (round or step).
std::vector<std::string> Measures(const experiment::Adapter& adapter) {
    // The header must have at least one column, since the first is erased without a test.
    std::vector<std::string> columns = SplitCsvLine(std::string(adapter.StatsHeader()));
    columns.erase(columns.begin());
    return columns;
}

std::vector<std::string> ParameterColumns(const experiment::Adapter& adapter) {
    std::vector<std::string> columns;
    for (const auto& parameter : adapter.Parameters()) columns.push_back(parameter.column);
    return columns;
}

// Equal device and inode numbers reveal one file behind two spellings or links. A path that does
// not exist yet can match only by its text.
bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat first {}, second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string Now() {
    return UtcTimestamp(std::chrono::system_clock::now());
}

/// The record of a file made from the sweep's file: the sweep's record's parameters and sweep
/// (when it has one), this command, the runs summarised.
Record DerivedRecord(const experiment::Adapter& adapter, const std::optional<Record>& sweep,
                     const std::vector<std::string>& command, const std::string& started,
                     std::uint64_t runs) {
    Record record;
    record.program = std::string(adapter.Program());
    record.version = std::string(Version());
    record.command = command;
    // Without a sweep record, these three fields stay unset and the record describes this command
    // alone.
    if (sweep) {
        record.parameters = sweep->parameters;
        record.sweep = sweep->sweep;
        record.seed = sweep->seed;
    }
    record.started = started;
    record.finished = Now();
    record.host = HostName();
    record.runs = runs;
    return record;
}

/// Writes `text` whole to `path` (never half-written: OutputFile), or to `out` for "-".
bool WriteWhole(const std::string& path, const std::string& text, std::ostream& out,
                std::string& error) {
    if (path == "-") {
        out << text;
        // Flushing here makes a write error show now, while it can still be reported.
        if (out.flush()) return true;
        error = "cannot write the summary to standard output";
        return false;
    }
    std::string why;
    auto file = OutputFile::Replace(path, true, why);
    // Each step runs only if the one before it worked, so Commit is reached only with the whole
    // text appended, and `why` comes from the step that failed.
    if (!file || !file->Append(text, why) || !file->Commit(why)) {
        error = "cannot write " + path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace

// Three programs have a measure of their own; others get their last stats column, or an empty name
// when there are no measures.
std::string DefaultPlotMeasure(const experiment::Adapter& adapter) {
    const std::string_view program = adapter.Program();
    if (program == "normgrid") return "agreement";
    if (program == "sortgrid") return "similar";
    if (program == "walkflow") return "lane_order";
    const auto measures = Measures(adapter);
    return measures.empty() ? std::string() : measures.back();
}

std::optional<SweepReportOptions> TakeSweepReportOptions(std::vector<std::string>& args,
                                                         std::string& error) {
    SweepReportOptions options;
    // Pairs each option with the field it fills, so one loop serves them all.
    const struct {
        const char* name;
        std::string SweepReportOptions::*field;
    } kOptions[] = {{"--summary", &SweepReportOptions::summary},
                    {"--plot", &SweepReportOptions::plot},
                    {"--plot-measure", &SweepReportOptions::plotMeasure}};
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool taken = false;
        for (const auto& option : kOptions) {
            const std::string name = option.name;
            std::optional<std::string> value;
            if (args[i] == name) {
                // A lone "-" passes as a value; anything else with a leading dash is taken for the
                // next option. The "=" form below accepts such names.
                if (i + 1 >= args.size() || args[i + 1].empty() ||
                    (args[i + 1].starts_with("-") && args[i + 1] != "-")) {
                    error = name + " needs a value";
                    return std::nullopt;
                }
                value = args[++i];
            } else if (args[i].starts_with(name + "=")) {
                value = args[i].substr(name.size() + 1);
                if (value->empty()) {
                    error = name + " needs a value";
                    return std::nullopt;
                }
            }
            if (!value) continue;
            // An empty field means not yet given, which works because empty values are refused
            // above.
            if (!(options.*option.field).empty()) {
                error = name + " is given twice";
                return std::nullopt;
            }
            options.*option.field = *value;
            taken = true;
            break;
        }
        if (!taken) rest.push_back(args[i]);
    }
    // `args` changes only here, on success; it keeps the arguments that are not report options, in
    // their order.
    args = std::move(rest);
    return options;
}

// Returns the first problem found as one line, or an empty string. It also puts the default
// measure into `options`, which WriteSweepReport relies on when it draws.
std::string CheckSweepReportOptions(const experiment::Adapter& adapter,
                                    SweepReportOptions& options, const std::string& data) {
    const auto measures = Measures(adapter);
    // Must come before the default is filled in, after which a typed measure can no longer be told
    // from it.
    if (!options.plotMeasure.empty() && options.plot.empty())
        return "--plot-measure goes with --plot FILE.png|FILE.svg";
    if (options.plotMeasure.empty()) options.plotMeasure = DefaultPlotMeasure(adapter);
    if (!options.plot.empty()) {
        if (!SweepPlotFormatKnown(options.plot))
            return "--plot " + options.plot + ": the picture is written as .png or .svg";
        if (std::find(measures.begin(), measures.end(), options.plotMeasure) == measures.end()) {
            std::string list;
            for (const auto& measure : measures) list += (list.empty() ? "" : ", ") + measure;
            return "--plot-measure " + options.plotMeasure + ": the measures are " + list;
        }
    }
    // Writing over the sweep's file would destroy the data to be summarised, so the paths are
    // compared by file identity and not just by name.
    for (const std::string* path : {&options.summary, &options.plot})
        if (!path->empty() && *path != "-" && SameFile(*path, data))
            return "--summary and --plot need files of their own, not the sweep's " + data;
    if (!options.summary.empty() && options.summary == options.plot)
        return "--summary and --plot name the same file";
    if (options.plot == "-") return "--plot needs a file, FILE.png or FILE.svg";
    return {};
}

// Reads the record beside the data, summarises the data, then writes the summary and the plot,
// each followed by its own record. It stops at the first failure, so a summary already written
// stays when the plot fails.
int WriteSweepReport(const experiment::Adapter& adapter, const SweepReportOptions& options,
                     const std::string& data, const std::vector<std::string>& command,
                     std::ostream& out, std::ostream& err) {
    if (options.summary.empty() && options.plot.empty()) return 0;
    const std::string started = Now();
    const std::string program(adapter.Program());
    std::string error;
    std::optional<Record> sweepRecord;
    // A data file without a record goes on to be summarised; a record that is there but cannot be
    // read is an error.
    if (std::ifstream(RecordPath(data))) {
        sweepRecord = ReadRecord(RecordPath(data), error);
        if (!sweepRecord) {
            err << program << ": " << error << '\n';
            return 1;
        }
    }
    // Axes with a single value do not tell settings apart and are left out. The list stays empty
    // without a sweep record.
    std::vector<std::string> varied;
    if (sweepRecord && sweepRecord->sweep)
        for (const auto& axis : sweepRecord->sweep->axes)
            if (axis.values.size() > 1) varied.push_back(axis.column);

    std::ifstream in(data, std::ios::binary);
    if (!in) {
        err << program << ": cannot read " << data << '\n';
        return 1;
    }
    const auto summary = SummarizeSweep(in, ParameterColumns(adapter), varied, error);
    if (!summary) {
        err << program << ": " << data << ": " << error << '\n';
        return 1;
    }
    // Adds up the runs of all settings: five settings of 3 runs and one of 1 give 16.
    std::uint64_t runs = 0;
    for (const auto& row : summary->rows) runs += row.runs;

    if (!options.summary.empty()) {
        if (!WriteWhole(options.summary, SummaryCsv(*summary), out, error)) {
            err << program << ": " << error << '\n';
            return 1;
        }
        Record record = DerivedRecord(adapter, sweepRecord, command, started, runs);
        if (!WriteRecord(options.summary, record, error)) {
            err << program << ": " << error << '\n';
            return 1;
        }
    }
    if (!options.plot.empty()) {
        std::string caption = std::to_string(summary->replicates) +
                              (summary->replicates == 1 ? " replicate" : " replicates") +
                              " per setting, " + std::to_string(runs) + " runs";
        // The caption ends up as, for example, "normgrid sweep: seed 7, 3 replicates per setting,
        // 18 runs"; the seed part needs the sweep's record.
        if (sweepRecord && sweepRecord->sweep)
            caption = "seed " + std::to_string(sweepRecord->sweep->seed) + ", " + caption;
        caption = program + " sweep: " + caption;
        if (!WriteSweepPlot(*summary, options.plotMeasure, caption, options.plot, error)) {
            err << program << ": " << error << '\n';
            return 1;
        }
        Record record = DerivedRecord(adapter, sweepRecord, command, started, runs);
        if (!WriteRecord(options.plot, record, error)) {
            err << program << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}

int RunSweepWithReport(
    const experiment::Adapter& programAdapter, std::vector<std::string> args,
    const std::vector<std::string>& command,
    const std::function<int(const experiment::Adapter&, const std::vector<std::string>&,
                            std::ostream&)>& run,
    std::ostream& out, std::ostream& err) {
    std::string error;
    const std::string program(programAdapter.Program());
    std::vector<std::string> fullCommand = command;
    if (auto rebuilt = RebuildFromRecord(programAdapter, args, command, error)) {
        args = std::move(rebuilt->args);
        fullCommand = std::move(rebuilt->command);
        KeepProgramCommand(fullCommand);  // the new record holds the whole sweep again
        if (!rebuilt->note.empty()) err << rebuilt->note << '\n';
    } else if (!error.empty()) {
        err << program << ": " << error << '\n';
        return 2;
    }
    const auto thinning = TakeRowThinning(args, error);
    auto options = thinning ? TakeSweepReportOptions(args, error) : std::nullopt;
    if (!options) {
        err << program << ": " << error << " (see " << program << " --sweep --help)\n";
        return 2;
    }
    const ThinnedAdapter thinned(programAdapter, *thinning);
    const experiment::Adapter& adapter =
        thinning->KeepsAll() ? programAdapter : static_cast<const experiment::Adapter&>(thinned);
    const auto sweep = [&](const std::vector<std::string>& sweepArgs) {
        return run(adapter, sweepArgs, out);
    };
    if (std::find(args.begin(), args.end(), "--dry-run") != args.end() &&
        std::find(args.begin(), args.end(), "--help") == args.end() &&
        std::find(args.begin(), args.end(), "--merge") == args.end()) {
        std::ostringstream count;  // the sweep checks the options and counts the runs
        const int status = run(adapter, args, count);
        if (status != 0) return status;
        out << DryRunPlan(programAdapter, args, *thinning);
        return 0;  // the program's entry checks that standard output took it
    }
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        const int status = sweep(args);
        out << "\nFewer rows, a summary and a plot:\n"
               "  --every N              keep the rows of rounds (steps) 0, N, 2N, ... and each "
               "run's last\n"
               "  --final                keep only each run's last row\n"
               "  --summary FILE|-       once the sweep is done: per setting, each measure's mean, "
               "sd and\n"
               "                         95 % interval at the runs' last rows (also: "
            << program
            << " --summarize)\n"
               "  --plot FILE.png|.svg   once the sweep is done: --plot-measure against the first "
               "varied\n"
               "                         parameter, a curve per value of the second\n"
               "  --plot-measure NAME    the measure --plot draws (default "
            << DefaultPlotMeasure(programAdapter) << ")\n"
            << "Every file written gets a record beside it, FILE.json.\n";
        return status;
    }
    if (options->summary.empty() && options->plot.empty() && options->plotMeasure.empty())
        return sweep(args);
    std::string data;
    bool shard = false, dryRun = false, help = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) data = args[i + 1];
        if (args[i].starts_with("--out=")) data = args[i].substr(6);
        shard = shard || args[i] == "--shard" || args[i].starts_with("--shard=");
        dryRun = dryRun || args[i] == "--dry-run";
        help = help || args[i] == "--help";
    }
    if (help) return sweep(args);
    std::string problem;
    if (shard)
        problem = "--summary and --plot take the whole sweep: give them to --merge, or use "
                  "--summarize on the merged file";
    else if (data == "-")
        problem = "--summary and --plot read the sweep's file back: give --out FILE";
    else if (!data.empty())
        problem = CheckSweepReportOptions(adapter, *options, data);
    if (!problem.empty()) {
        err << program << ": " << problem << '\n';
        return 2;
    }
    const int status = sweep(args);
    if (status != 0 || dryRun || data.empty()) return status;
    return WriteSweepReport(adapter, *options, data, fullCommand, out, err);
}

// Parses its own small set of options, fills a SweepReportOptions and hands over to the same check
// and writer as the sweep. Usage mistakes go through `usage`, which prints one line and gives
// status 2.
int RunSummarizeCommand(const experiment::Adapter& adapter, const std::vector<std::string>& args,
                        const std::vector<std::string>& command, std::ostream& out,
                        std::ostream& err) {
    const std::string program(adapter.Program());
    const auto usage = [&](const std::string& message) {
        err << program << ": " << message << '\n';
        return 2;
    };
    // A copy, as TakeSweepReportOptions removes what it takes.
    std::vector<std::string> rest = args;
    const bool help = std::find(rest.begin(), rest.end(), "--help") != rest.end();
    if (help) {
        out << program << " --summarize SWEEP.csv --out FILE|- [--plot FILE.png|FILE.svg]"
            << " [--plot-measure NAME]\n\n"
            << "One row per combination of the sweep's varied parameters, in run order: the "
               "varied\nparameters, runs, then for every measure <measure>_mean, _sd, _ci_low and "
               "_ci_high\nover the runs, each taken at the run's last row (sd with n - 1; the 95 % "
               "interval\nwith Student's t; sd and interval empty below two runs).\n"
            << "--plot draws --plot-measure (default " << DefaultPlotMeasure(adapter)
            << ") against the first varied parameter.\n";
        return 0;
    }
    std::string error;
    auto options = TakeSweepReportOptions(rest, error);
    if (!options) return usage(error);
    std::string data;
    std::string outPath;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        if (arg == "--out" || arg.starts_with("--out=")) {
            if (!outPath.empty()) return usage("--out is given twice");
            if (arg == "--out") {
                if (i + 1 >= rest.size() || rest[i + 1].empty())
                    return usage("--out needs a file name, or - for standard output");
                outPath = rest[++i];
            } else {
                outPath = arg.substr(6);
                if (outPath.empty()) return usage("--out needs a file name, or - for standard output");
            }
        } else if (arg.starts_with("-") && arg != "-") {
            return usage("unknown option " + arg +
                         "; --summarize takes SWEEP.csv, --out, --plot and --plot-measure");
        } else if (!data.empty()) {
            return usage("--summarize takes one sweep file; '" + arg + "' is a second");
        } else {
            data = arg;
        }
    }
    if (data.empty()) return usage("--summarize needs the sweep's file: --summarize SWEEP.csv --out FILE|-");
    if (outPath.empty() && options->plot.empty())
        return usage("--summarize needs --out FILE (- for standard output) or --plot FILE");
    // --out takes the place of --summary, so the shared check and writer need no case of their
    // own. It is empty when only a plot is wanted.
    options->summary = outPath;
    if (const std::string problem = CheckSweepReportOptions(adapter, *options, data);
        !problem.empty())
        return usage(problem);
    // Opened once just to turn a missing file into a usage error with status 2; the same failure
    // inside WriteSweepReport would return 1.
    if (!std::ifstream(data)) return usage("cannot read " + data);
    return WriteSweepReport(adapter, *options, data, command, out, err);
}

}  // namespace common
