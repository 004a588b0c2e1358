#include "sweep/sweep_report.h"

#include <sys/stat.h>

#include <iostream>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/quoted.h"
#include "core/csv_line.h"
#include "sweep/dry_run_plan.h"
#include "io/output_file.h"
#include "io/record.h"
#include "sweep/resume_from_record.h"
#include "sweep/sweep_check.h"
#include "sweep/sweep_options.h"
#include "sweep/plot_drawing.h"
#include "sweep/sweep_plot.h"
#include "sweep/sweep_summary.h"
#include "run/thinned_adapter.h"
#include "io/version.h"

namespace common {
namespace {

/// The measures of a program: its stats columns after the first (round or step).
std::vector<std::string> Measures(const experiment::Adapter& adapter) {
    std::vector<std::string> columns = SplitCsvLine(std::string(adapter.StatsHeader()));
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
bool WriteWhole(const std::string& path, const std::string& text, bool overwrite,
                std::ostream& out, std::string& error) {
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
    SweepReportOptions options;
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
    args = std::move(rest);
    return options;
}

std::string CheckSweepReportOptions(const experiment::Adapter& adapter,
                                    SweepReportOptions& options, const std::string& data,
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

    auto builder = SummaryBuilder::Make(ParameterColumns(adapter), Measures(adapter),
                                        sweep->varied, error);
    if (!builder) return refuse(Quoted(data) + ": " + error, badFile);
    error = experiment::ReadFinishedSweep(
        adapter, data, *sweep,
        [&](std::uint64_t, const std::vector<std::string>& fields) {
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
        caption = program + " sweep: seed " + std::to_string(sweepRecord->sweep->seed) + ", " +
                  caption;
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
    std::string error;
    const std::string program(programAdapter.Program());
    std::vector<std::string> fullCommand = command;
    if (auto rebuilt = RebuildFromRecord(programAdapter, args, command, error)) {
        args = std::move(rebuilt->args);
        fullCommand = std::move(rebuilt->command);
        KeepProgramCommand(fullCommand);  // the new record holds the whole sweep again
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
    // A dry run makes the same checks as the sweep (the report's options too), then prints the
    // plan instead of running.
    const bool plan = std::find(args.begin(), args.end(), "--dry-run") != args.end() &&
                      std::find(args.begin(), args.end(), "--help") == args.end() &&
                      std::find(args.begin(), args.end(), "--merge") == args.end();
    const auto sweep = [&](const std::vector<std::string>& sweepArgs) {
        if (!plan) return run(adapter, sweepArgs, out);
        std::ostringstream count;  // the sweep checks the options and counts the runs
        const int status = run(adapter, sweepArgs, count);
        if (status != 0) return status;
        out << DryRunPlan(programAdapter, sweepArgs, *thinning);
        return 0;  // the program's entry checks that standard output took it
    };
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
            << "An existing --summary or --plot file is refused unless --overwrite replaces it;\n"
               "a sweep's results are never replaced by them. Every file written gets a record\n"
               "beside it, FILE.json.\n";
        return status;
    }
    const bool report =
        !options->summary.empty() || !options->plot.empty() || !options->plotMeasure.empty();
    std::string data;
    bool shard = false, dryRun = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) data = args[i + 1];
        if (args[i].starts_with("--out=")) data = args[i].substr(6);
        shard = shard || args[i] == "--shard" || args[i].starts_with("--shard=");
        dryRun = dryRun || args[i] == "--dry-run";
        options->overwrite = options->overwrite || args[i] == "--overwrite";
    }
    if (report) {
        // Every check on the report's files before the first run (a dry run makes the same).
        std::string problem;
        if (shard)
            problem = "--summary and --plot take the whole sweep: give them to --merge, or use "
                      "--summarize on the merged file";
        else if (data == "-")
            problem = "--summary and --plot read the sweep's file back: give --out FILE";
        if (problem.empty() && !data.empty()) {
            experiment::SweepOptions parsed;
            std::ostringstream quiet;  // the sweep itself reports bad options
            std::optional<std::vector<std::string>> varied;
            if (!experiment::ParseSweepOptions(program, adapter.Parameters(), args, parsed,
                                               quiet, quiet)) {
                varied.emplace();
                for (const auto& axis : parsed.axes)
                    if (axis.values.size() > 1)
                        varied->push_back(adapter.Parameters()[axis.parameter].column);
            }
            problem = CheckSweepReportOptions(adapter, *options, data, varied ? &*varied : nullptr);
        }
        if (!problem.empty()) {
            err << program << ": " << problem << '\n';
            return 2;
        }
    }
    if (!report) return sweep(args);
    const int status = sweep(args);
    if (status != 0 || dryRun || data.empty()) return status;
    return WriteSweepReport(adapter, *options, data, fullCommand, out, err);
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
    const bool help = std::find(rest.begin(), rest.end(), "--help") != rest.end();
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
        } else if (arg == "--overwrite") {
            options->overwrite = true;
        } else if (arg.starts_with("-") && arg != "-") {
            return usage("unknown option " + arg +
                         "; --summarize takes SWEEP.csv, --out, --plot, --plot-measure and "
                         "--overwrite");
        } else if (!data.empty()) {
            return usage("--summarize takes one sweep file; '" + arg + "' is a second");
        } else {
            data = arg;
        }
    }
    if (data.empty()) return usage("--summarize needs the sweep's file: --summarize SWEEP.csv --out FILE|-");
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
