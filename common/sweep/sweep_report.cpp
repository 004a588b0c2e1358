#include "sweep/sweep_report.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/experiment_file.h"
#include "cli/invocation.h"
#include "core/csv_line.h"
#include "core/quoted.h"
#include "io/output_file.h"
#include "io/record.h"
#include "io/version.h"
#include "run/thinned_adapter.h"
#include "sweep/dry_run_plan.h"
#include "sweep/plot_drawing.h"
#include "sweep/resume_from_record.h"
#include "sweep/sweep_check.h"
#include "sweep/sweep_options.h"
#include "sweep/sweep_plot.h"
#include "sweep/sweep_summary.h"

namespace common {
namespace {

/// The measures of a program: its stats columns after the first (round or step).
std::vector<std::string> Measures(const experiment::Adapter& adapter) {
    std::vector<std::string> columns = adapter.StatsColumns().Names();
    columns.erase(columns.begin());
    return columns;
}

std::vector<std::string> ParameterColumns(const experiment::Adapter& adapter) {
    std::vector<std::string> columns;
    for (const auto& parameter : adapter.Parameters()) columns.push_back(parameter.column);
    return columns;
}

using experiment::SameFile;

/// A device or a pipe, which is written as it is.
bool IsSpecial(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

/// Why the plot cannot be drawn from a sweep that varies `varied`, or empty.
std::string PlotAxesProblem(const std::vector<std::string>& varied) {
    if (varied.empty())
        return "--plot draws a measure against a varied parameter, and the sweep varies none "
               "(give --vary NAME=V1,V2,...)";
    if (varied.size() > 2) {
        std::string names;
        for (const auto& name : varied) names += (names.empty() ? "" : ", ") + name;
        return "--plot draws one varied parameter along its axis and a curve per value of a "
               "second, and the sweep varies " +
               std::to_string(varied.size()) + " (" + names +
               "); use --summary for the whole table";
    }
    return {};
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

/// Writes `text` whole to `path` (never half-written: OutputFile), or to `out` for "-". An
/// existing file is replaced only with `overwrite`, even one that appeared since the check.
bool WriteWhole(const std::string& path, const std::string& text, bool overwrite, std::ostream& out,
                std::string& error) {
    if (path == "-") {
        out << text;
        if (out.flush()) return true;
        error = "cannot write the summary to standard output";
        return false;
    }
    std::string why;
    auto file = OutputFile::Replace(path, overwrite || IsSpecial(path), why);
    if (!file || !file->Append(text, why) || !file->Commit(why)) {
        error = "cannot write " + path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace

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
    std::vector<std::string> values;
    if (!cli::TakeValueOptions(args, {"--summary", "--plot", "--plot-measure"}, values, error))
        return std::nullopt;
    SweepReportOptions options;
    options.summary = values[0];
    options.plot = values[1];
    options.plotMeasure = values[2];
    return options;
}

std::string CheckSweepReportOptions(const experiment::Adapter& adapter, SweepReportOptions& options,
                                    const std::string& data,
                                    const std::vector<std::string>* varied) {
    const auto measures = Measures(adapter);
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
    if (options.plot == "-") return "--plot needs a file, FILE.png or FILE.svg";
    const std::string dataRecord = RecordPath(data);
    for (const std::string* path : {&options.summary, &options.plot}) {
        if (path->empty() || *path == "-") continue;
        for (const auto& name : experiment::DerivedNames(*path))
            if (SameFile(name, data) || SameFile(name, dataRecord))
                return "--summary and --plot need files of their own, not the sweep's " + data +
                       " or its record";
    }
    if (!options.summary.empty() && options.summary != "-" && !options.plot.empty())
        for (const auto& name : experiment::DerivedNames(options.summary))
            for (const auto& other : experiment::DerivedNames(options.plot))
                if (SameFile(name, other))
                    return "--summary and --plot name the same file (or one the other's record)";
    if (!options.plot.empty() && varied)
        if (std::string problem = PlotAxesProblem(*varied); !problem.empty()) return problem;
    const struct {
        const char* option;
        const std::string& path;
    } kOutputs[] = {{"--summary", options.summary}, {"--plot", options.plot}};
    for (const auto& output : kOutputs) {
        if (output.path.empty() || output.path == "-") continue;
        if (experiment::HoldsSweepResults(output.path))
            return std::string(output.option) + " " + Quoted(output.path) +
                   " holds a sweep's results, which a summary or a plot never replaces; "
                   "choose another name";
        if (std::string problem =
                experiment::CheckNewOutput(output.option, output.path, options.overwrite);
            !problem.empty())
            return problem;
    }
    // The plot is drawn by the Qt module: without it, refused before any run.
    std::string missing;
    if (!options.plot.empty() && PlotDrawer(missing) == nullptr)
        return "--plot " + Quoted(options.plot) + ": the plot needs the Qt module: " + missing;
    return {};
}

int WriteSweepReport(const experiment::Adapter& adapter, const SweepReportOptions& options,
                     const std::string& data, const std::vector<std::string>& command,
                     std::ostream& out, std::ostream& err, int badFile) {
    if (options.summary.empty() && options.plot.empty()) return 0;
    const std::string started = Now();
    const std::string program(adapter.Program());
    const auto refuse = [&](const std::string& why, int status) {
        err << program << ": " << why << '\n';
        return status;
    };
    std::string error;
    auto sweep = experiment::CheckFinishedSweep(adapter, data, error);
    if (!sweep) return refuse(error, badFile);
    if (!options.plot.empty())
        if (std::string problem = PlotAxesProblem(sweep->varied); !problem.empty())
            return refuse(problem, badFile);
    if (!sweep->note.empty()) err << sweep->note << '\n';

    auto builder =
        SummaryBuilder::Make(ParameterColumns(adapter), Measures(adapter), sweep->varied, error);
    if (!builder) return refuse(Quoted(data) + ": " + error, badFile);
    error = experiment::ReadFinishedSweep(
        adapter, data, *sweep, [&](std::uint64_t, const std::vector<std::string>& fields) {
            return builder->AddRun(fields);
        });
    if (!error.empty()) return refuse(error, badFile);
    const SweepSummary summary = builder->Finish();
    const std::optional<Record> sweepRecord = sweep->record;
    std::uint64_t runs = 0;
    for (const auto& row : summary.rows) runs += row.runs;

    if (!options.summary.empty()) {
        if (!WriteWhole(options.summary, SummaryCsv(summary), options.overwrite, out, error))
            return refuse(error, 1);
        Record record = DerivedRecord(adapter, sweepRecord, command, started, runs);
        if (!WriteRecord(options.summary, record, error)) return refuse(error, 1);
    }
    if (!options.plot.empty()) {
        std::string caption = std::to_string(summary.replicates) +
                              (summary.replicates == 1 ? " replicate" : " replicates") +
                              " per setting, " + std::to_string(runs) + " runs";
        caption =
            program + " sweep: seed " + std::to_string(sweepRecord->sweep->seed) + ", " + caption;
        if (!WriteSweepPlot(summary, options.plotMeasure, caption, options.plot, error,
                            options.overwrite || IsSpecial(options.plot)))
            return refuse(error, 1);
        Record record = DerivedRecord(adapter, sweepRecord, command, started, runs);
        if (!WriteRecord(options.plot, record, error)) return refuse(error, 1);
    }
    return 0;
}

int RunSweepWithReport(
    const experiment::Adapter& programAdapter, std::vector<std::string> args,
    const std::vector<std::string>& command,
    const std::function<int(const experiment::Adapter&, const std::vector<std::string>&,
                            std::ostream&)>& run,
    std::ostream& out, std::ostream& err) {
    return RunSweepWithReport(
        programAdapter, std::move(args), command,
        [&run](const experiment::Adapter& adapter, const experiment::SweepOptions*,
               const std::vector<std::string>& sweepArgs,
               std::ostream& sweepOut) { return run(adapter, sweepArgs, sweepOut); },
        out, err);
}

int RunSweepWithReport(const experiment::Adapter& programAdapter, std::vector<std::string> args,
                       const std::vector<std::string>& command, const SweepRun& handOn,
                       std::ostream& out, std::ostream& err) {
    std::string error;
    const std::string program(programAdapter.Program());
    // An experiment file stands for the options it holds; --experiment-arguments prints them
    // (for scripts/slurm-sweep) instead of running.
    auto expanded = ExpandExperiment(args, program, error);
    if (!expanded) {
        err << program << ": " << error << " (see " << program << " --sweep --help)\n";
        return 2;
    }
    args = std::move(expanded->arguments);
    if (expanded->printOnly) {
        for (const auto& arg : args) out << arg << '\0';
        return 0;
    }
    KeepRecordExperiment(expanded->source);
    std::vector<std::string> fullCommand = command;
    if (auto rebuilt = RebuildFromRecord(programAdapter, args, command, error)) {
        args = std::move(rebuilt->args);
        fullCommand = std::move(rebuilt->command);
        cli::KeepRecordCommand(fullCommand);  // the new record holds the whole sweep again
        if (rebuilt->experiment) KeepRecordExperiment(rebuilt->experiment);
    } else if (!error.empty()) {
        err << program << ": " << error << '\n';
        return 2;
    }
    auto options = TakeSweepReportOptions(args, error);
    if (!options) {
        err << program << ": " << error << " (see " << program << " --sweep --help)\n";
        return 2;
    }
    // The sweep's options read once, here: the report, the plan and the sweep itself read
    // them. Options the sweep refuses, and --help, go on as arguments, for the sweep to say
    // what is wrong with them or to show its help.
    experiment::SweepOptions parsed;
    std::ostringstream quiet;
    const auto parseStatus = experiment::ParseSweepOptions(program, programAdapter.Parameters(),
                                                           args, parsed, quiet, quiet);
    const bool refused = parseStatus && *parseStatus != 0;
    const experiment::SweepOptions* read = parseStatus ? nullptr : &parsed;
    const auto run = [&](const experiment::Adapter& swept, const std::vector<std::string>& a,
                         std::ostream& sweepOut) { return handOn(swept, read, a, sweepOut); };
    const RowThinning thinning = refused ? RowThinning{} : parsed.thinning;
    const ThinnedAdapter thinned(programAdapter, thinning);
    const experiment::Adapter& adapter =
        thinning.KeepsAll() ? programAdapter : static_cast<const experiment::Adapter&>(thinned);
    // A dry run makes the same checks as the sweep (the report's options too), then prints the
    // plan instead of running.
    const bool help = parseStatus && *parseStatus == 0;
    const bool plan = !refused && parsed.dryRun && !help && !parsed.merge;
    const auto sweep = [&](const std::vector<std::string>& sweepArgs) {
        if (!plan) return run(adapter, sweepArgs, out);
        std::ostringstream count;  // the sweep checks the options and counts the runs
        const int status = run(adapter, sweepArgs, count);
        if (status != 0) return status;
        out << DryRunPlan(programAdapter, parsed);
        return 0;  // the program's entry checks that standard output took it
    };
    if (help) {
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
            << "An existing --summary or --plot file is refused unless --overwrite replaces it;\n"
               "a sweep's results are never replaced by them. Every file written gets a record\n"
               "beside it, FILE.json.\n";
        return status;
    }
    const bool report =
        !options->summary.empty() || !options->plot.empty() || !options->plotMeasure.empty();
    const std::string& data = parsed.out;
    options->overwrite = options->overwrite || parsed.overwrite;
    if (report) {
        // Every check on the report's files before the first run (a dry run makes the same).
        std::string problem;
        if (parsed.shardGiven)
            problem =
                "--summary and --plot take the whole sweep: give them to --merge, or use "
                "--summarize on the merged file";
        else if (data == "-")
            problem = "--summary and --plot read the sweep's file back: give --out FILE";
        if (problem.empty() && !data.empty()) {
            std::vector<std::string> varied;
            for (const auto& axis : parsed.axes)
                if (axis.values.size() > 1)
                    varied.push_back(adapter.Parameters()[axis.parameter].column);
            problem = CheckSweepReportOptions(adapter, *options, data, refused ? nullptr : &varied);
        }
        if (!problem.empty()) {
            err << program << ": " << problem << '\n';
            return 2;
        }
    }
    if (!report) return sweep(args);
    const int status = sweep(args);
    if (status != 0 || parsed.dryRun || data.empty()) return status;
    return WriteSweepReport(adapter, *options, data, fullCommand, out, err);
}

int RunSweepWithReport(const experiment::Adapter& adapter, const cli::Invocation& invocation,
                       const SweepRun& sweep, std::ostream& out, std::ostream& err) {
    return RunSweepWithReport(adapter, invocation.ModeArguments(), invocation.command, sweep, out,
                              err);
}

int RunSummarizeCommand(const experiment::Adapter& adapter, const std::vector<std::string>& args,
                        const std::vector<std::string>& command, std::ostream& out,
                        std::ostream& err) {
    const std::string program(adapter.Program());
    const auto usage = [&](const std::string& message) {
        err << program << ": " << message << '\n';
        return 2;
    };
    std::vector<std::string> rest = args;
    // The report's own options taken out, the rest read as typed: --out FILE, --overwrite and
    // the sweep's file.
    std::vector<std::string> loose;
    const std::vector<cli::GivenOption> given = cli::SplitOptions(rest, {"--help"}, loose);
    const bool help = std::any_of(given.begin(), given.end(), [](const cli::GivenOption& option) {
        return option.name == "help" && option.isSwitch;
    });
    if (help) {
        out << program << " --summarize SWEEP.csv --out FILE|- [--plot FILE.png|FILE.svg]"
            << " [--plot-measure NAME] [--overwrite]\n\n"
            << "Reads a finished sweep's (or merged) file against its record SWEEP.csv.json: the\n"
               "program, the sweep's runs, parameters and rows, and the file's SHA-256. An\n"
               "interrupted sweep, a shard, a file cut short, changed or still being written is\n"
               "refused (status 2), naming the line at fault where there is one.\n\n"
            << "One row per combination of the sweep's varied parameters, in run order: the "
               "varied\nparameters, runs, then for every measure <measure>_mean, _sd, _ci_low and "
               "_ci_high\nover the runs, each taken at the run's last row (sd with n - 1; the 95 % "
               "interval\nwith Student's t; sd and interval empty below two runs).\n"
            << "--plot draws --plot-measure (default " << DefaultPlotMeasure(adapter)
            << ") against the first varied parameter,\na curve per value of the second (at "
               "most two varied parameters). An existing --out or\n--plot file is refused "
               "unless --overwrite replaces it; a sweep's results are never replaced.\n";
        return 0;
    }
    std::string error;
    auto options = TakeSweepReportOptions(rest, error);
    if (!options) return usage(error);
    loose.clear();
    std::string data;
    std::string outPath;
    bool outGiven = false;
    for (const cli::GivenOption& option : cli::SplitOptions(rest, {"--overwrite"}, loose)) {
        if (option.name == "out") {
            if (outGiven) return usage("--out is given twice");
            outGiven = true;
            outPath = option.value;
            if (outPath.empty()) return usage("--out needs a file name, or - for standard output");
        } else if (option.name == "overwrite" && option.isSwitch) {
            options->overwrite = true;
        } else {
            return usage("unknown option --" + option.name +
                         "; --summarize takes SWEEP.csv, --out, --plot, --plot-measure and "
                         "--overwrite");
        }
    }
    for (const std::string& arg : loose) {
        if (arg.size() > 1 && arg.front() == '-')
            return usage("unknown option " + arg +
                         "; --summarize takes SWEEP.csv, --out, --plot, --plot-measure and "
                         "--overwrite");
        if (!data.empty())
            return usage("--summarize takes one sweep file; '" + arg + "' is a second");
        data = arg;
    }
    if (data.empty())
        return usage("--summarize needs the sweep's file: --summarize SWEEP.csv --out FILE|-");
    if (outPath.empty() && options->plot.empty())
        return usage("--summarize needs --out FILE (- for standard output) or --plot FILE");
    options->summary = outPath;
    if (const std::string problem = CheckSweepReportOptions(adapter, *options, data);
        !problem.empty())
        return usage(problem);
    // The file and its record refused before anything is written: status 2.
    return WriteSweepReport(adapter, *options, data, command, out, err, 2);
}

}  // namespace common
