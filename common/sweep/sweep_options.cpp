#include "sweep/sweep_options.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <ostream>

#include "cli/command_line.h"
#include "cli/measure_option.h"

namespace common::experiment {
namespace {

constexpr std::uint64_t kMaxRuns = std::uint64_t{1} << 62;

std::optional<std::uint64_t> ReadCount(std::string_view text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

const Parameter* Find(const std::vector<Parameter>& parameters, std::string_view name) {
    for (const auto& parameter : parameters)
        if (parameter.Named(name)) return &parameter;
    return nullptr;
}

std::string Names(const std::vector<Parameter>& parameters) {
    std::string names;
    for (const auto& parameter : parameters) names += (names.empty() ? "" : ", ") + parameter.name;
    return names;
}

}  // namespace

std::string ReadShardList(const std::string& path, std::vector<std::string>& files) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "--shard-list: cannot read " + Quoted(path);
    std::size_t number = 0;
    for (std::string file; std::getline(in, file);) {
        ++number;
        if (file.empty() || file.find('\r') != std::string::npos)
            return "--shard-list " + Quoted(path) + " line " + std::to_string(number) +
                   (file.empty() ? ": an empty line" : ": a carriage return (CRLF line ends?)");
        files.push_back(file);
    }
    if (in.bad()) return "--shard-list: cannot read " + Quoted(path);
    return {};
}

std::optional<std::uint64_t> CountRuns(const SweepOptions& options) {
    std::uint64_t runs = options.replicates;
    for (const auto& axis : options.axes) {
        if (runs > kMaxRuns / axis.values.size()) return std::nullopt;
        runs *= axis.values.size();
    }
    return runs <= kMaxRuns ? std::optional(runs) : std::nullopt;
}

std::optional<int> ParseSweepOptions(std::string_view program,
                                     const std::vector<Parameter>& parameters,
                                     const std::vector<std::string>& args, SweepOptions& options,
                                     std::ostream& out, std::ostream& err) {
    options = SweepOptions{};
    for (const auto& parameter : parameters) options.values.push_back(parameter.initial);
    CommandLine line(std::string(program), "", false);
    line.SetHelp(SweepUsage(program, parameters), std::string(program) + " --sweep --help");
    line.SetUnknownOptionHint(
        "; the parameters are " + Names(parameters) +
        ", and the sweep's options --vary, --replicates, --seed, --jobs, "
        "--out, --shard, --resume, --merge, --shard-list, --overwrite, --dry-run");

    std::vector<std::string> given(parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Parameter& parameter = parameters[i];
        line.AddValue(
            parameter.name, parameter.kind == Parameter::Kind::kSwitch ? "off|on" : "VALUE",
            parameter.help,
            [&parameter](const std::string& text) {
                std::string error;
                return parameter.Canonical(text, error) ? std::string() : error;
            },
            given[i]);
    }
    std::vector<std::string> vary;
    line.AddRepeatable("vary", "NAME=V1,V2,...", "make a parameter an axis", vary);
    const auto count = [](const char* what) {
        return [what](const std::string& text) {
            return ReadCount(text) && (std::string_view(what) == "seed" || *ReadCount(text) > 0)
                       ? std::string()
                       : Quoted(text) + " is not " + what;
        };
    };
    std::string replicates, seed, jobs, shard, shardList;
    line.AddValue("replicates", "R", "runs per combination", count("a positive whole number"),
                  replicates);
    line.AddValue(
        "seed", "S", "the sweep's seed",
        [](const std::string& text) {
            return ReadCount(text) ? std::string() : Quoted(text) + " is not a seed; " + kSeedRange;
        },
        seed);
    line.AddValue(
        "jobs", "N", "threads",
        [](const std::string& text) {
            const auto number = ReadCount(text);
            return number && *number >= 1 && *number <= 4096
                       ? std::string()
                       : Quoted(text) + " is not a number of threads from 1 to 4096";
        },
        jobs);
    line.AddValue(
        "shard", "K/N", "only the K-th of N blocks of runs",
        [](const std::string& text) {
            const std::size_t slash = text.find('/');
            const auto k = ReadCount(text.substr(0, slash));
            const auto n =
                slash == std::string::npos ? std::nullopt : ReadCount(text.substr(slash + 1));
            if (!k || !n || *n == 0)
                return Quoted(text) + ": write it K/N, K counted from 0, N >= 1";
            if (*k >= *n)
                return Quoted(text) +
                       ": K counts from 0 and must be below N = " + std::to_string(*n);
            return std::string();
        },
        shard);
    line.AddFile("out", "the CSV; - for standard output", options.out, true);
    line.AddFile("shard-list", "with --merge: the shards' files, one a line, in shard order",
                 shardList);
    line.AddFlag("resume", "continue FILE where it ends", options.resume);
    line.AddFlag("overwrite", "replace --out when it exists", options.overwrite);
    line.AddFlag("merge", "join the shards' files into --out", options.merge);
    AddMeasureGroupsOption(line, ChosenMeasureGroups().Available());
    line.AddFlag("dry-run", "check the options, print the number of runs", options.dryRun);
    RowThinningOptions thinning;
    AddRowThinningOptions(line, thinning);
    line.AddArguments("files", "with --merge: the shards' files", options.shardFiles);

    std::vector<bool> fixed(parameters.size(), false);
    line.AddCheck([&](bool) -> std::string {
        // Known even when a check below refuses the options (a report is checked regardless).
        options.shardGiven = !shard.empty();
        options.thinning = thinning.Thinning();
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (given[i].empty()) continue;
            std::string error;
            options.values[i] = *parameters[i].Canonical(given[i], error);
            fixed[i] = true;
        }
        for (const std::string& value : vary) {
            const std::size_t nameEnd = value.find('=');
            if (nameEnd == std::string::npos)
                return "--vary " + Quoted(value) + ": write it NAME=V1,V2,...";
            const std::string axisName = value.substr(0, nameEnd);
            const Parameter* varied = Find(parameters, axisName);
            if (!varied)
                return "--vary: there is no parameter " + Quoted(axisName) +
                       "; the parameters are " + Names(parameters);
            Axis axis{.parameter = static_cast<std::size_t>(varied - parameters.data()),
                      .values = {}};
            for (const auto& other : options.axes)
                if (other.parameter == axis.parameter)
                    return "--vary " + axisName + " is given twice";
            std::string error;
            auto values = varied->ValueList(std::string_view(value).substr(nameEnd + 1), error);
            if (!values) return "--vary " + axisName + ": " + error;
            axis.values = std::move(*values);
            options.axes.push_back(std::move(axis));
        }
        for (const auto& axis : options.axes)
            if (fixed[axis.parameter])
                return "--" + parameters[axis.parameter].name + " is both fixed and varied";
        if (!replicates.empty()) options.replicates = *ReadCount(replicates);
        if (!seed.empty()) options.seed = ReadCount(seed);
        if (!jobs.empty()) options.jobs = static_cast<unsigned>(*ReadCount(jobs));
        if (!shard.empty()) {
            const std::size_t slash = shard.find('/');
            options.shard = *ReadCount(shard.substr(0, slash));
            options.shards = *ReadCount(shard.substr(slash + 1));
        }
        if (!CountRuns(options)) return "the sweep has more runs than a run number holds";
        if (options.overwrite && options.resume)
            return "--overwrite replaces --out and --resume continues it; give one of them";
        if (options.out.empty()) return "--out FILE is required (- for standard output)";
        if (!options.merge && !options.shardFiles.empty())
            return "unexpected argument " + Quoted(options.shardFiles.front());
        if (!options.merge && !shardList.empty()) return "--shard-list goes with --merge";
        if (options.merge) {
            if (!shard.empty() || options.resume)
                return "--merge takes the shards' files, not --shard or --resume";
            if (!shardList.empty()) {
                if (!options.shardFiles.empty())
                    return "--merge takes the shards' files or --shard-list, not both";
                std::string why = ReadShardList(shardList, options.shardFiles);
                if (!why.empty()) return why;
            }
            if (options.shardFiles.empty())
                return "--merge needs the shards' files, in shard order";
            if (!options.seed) return "--merge needs the sweep's --seed";
            return {};
        }
        if ((!shard.empty() || options.resume) && !options.seed)
            return std::string(!shard.empty() ? "--shard" : "--resume") +
                   " needs --seed, so that every part belongs to the same sweep";
        if (options.resume && options.out == "-")
            return "--resume continues a file; it cannot continue standard output";
        return {};
    });

    // A switch parameter alone is on: `--noisy` is `--noisy=on`.
    for (const auto& parameter : parameters) {
        if (parameter.kind != Parameter::Kind::kSwitch) continue;
        line.SetBareValue(parameter.name, "on");
        if (parameter.column != parameter.name) line.SetBareValue(parameter.column, "on");
    }
    // --dry-run's answer is read by scripts: help text is no number of runs.
    line.RefuseWithHelp("dry-run",
                        "--help shows the options and --dry-run checks a sweep; give one of them");
    std::vector<std::string> words{std::string(program)};
    words.insert(words.end(), args.begin(), args.end());
    if (auto status = line.Parse(words, out, err)) {
        if (*status == 0) options.help = true;
        return status;
    }
    return std::nullopt;
}

const std::vector<std::string>& SweepOnlyOptions() {
    static const std::vector<std::string> options = {"--vary",       "--replicates",
                                                     "--jobs",       "--shard",
                                                     "--out",        "--resume",
                                                     "--merge",      "--shard-list",
                                                     "--dry-run",    "--summary",
                                                     "--plot",       "--plot-measure",
                                                     "--experiment", "--experiment-arguments"};
    return options;
}

std::string SweepUsage(std::string_view program, const std::vector<Parameter>& parameters) {
    std::string usage =
        std::string(program) +
        " --sweep [--vary NAME=V1,V2,...]... [--NAME VALUE]... [--replicates R]\n"
        "    [--seed S] [--jobs N] [--shard K/N] [--resume | --overwrite] --out FILE|-\n" +
        std::string(program) + " --sweep --resume FILE [--jobs N]\n" + std::string(program) +
        " --sweep --merge SHARD0 SHARD1 ... --out FILE|- [--overwrite]\n" + std::string(program) +
        " --sweep --merge --shard-list LIST --out FILE|- [--overwrite]\n\n"
        "--resume and --merge take the sweep's options from the records beside "
        "the files\n(FILE.json): options given too must agree with them.\n\n"
        "Runs every combination of the --vary values (the first outermost) times "
        "--replicates,\nnumbered from 0, and writes one CSV: "
        "run,replicate,seed,<parameters>,<stats>.\n\nParameters:\n";
    std::size_t width = 0;
    for (const auto& parameter : parameters) width = std::max(width, parameter.name.size());
    for (const auto& parameter : parameters)
        usage += "  --" + parameter.name + std::string(width - parameter.name.size() + 2, ' ') +
                 parameter.Allowed() + " (default " + parameter.initial + ")" +
                 (parameter.help.empty() ? "" : "; " + parameter.help) + "\n";
    usage +=
        "\nOptions:\n"
        "  --vary NAME=V1,V2,...  make a parameter an axis (repeatable; NAME as the option or as\n"
        "                         the file's column, with _ for -; switches take off,on; a number\n"
        "                         may be a range START:STOP:STEP)\n"
        "  --replicates R         runs per combination (default 1)\n"
        "  --seed S               the sweep's seed; without it the clock's, reported on "
        "standard error\n"
        "  --jobs N               threads (default: every core the process may use)\n"
        "  --shard K/N            only the K-th (from 0) of N contiguous blocks of runs\n"
        "  --resume [FILE]        continue FILE (or --out FILE) where it ends, redoing its last "
        "run\n"
        "  --merge FILES...       join the shards' files into --out, checking each is whole and\n"
        "                         is the file its record describes\n"
        "  --shard-list LIST      with --merge: the shards' files, one a line, instead of FILES\n"
        "  --dry-run              check the options, print the plan: runs, rows and size\n"
        "  --out FILE             the CSV; - for standard output; an existing FILE is refused\n"
        "                         unless --resume continues it or --overwrite replaces it\n"
        "  --overwrite            replace an existing --out (and --summary, --plot; a device\n"
        "                         or a pipe is written as it is)\n"
        "  --experiment FILE      the sweep's options from a TOML file (docs/options.md); options\n"
        "                         given beside it win over the file's\n"
        "  --experiment-arguments with --experiment: print the sweep's arguments, each ended by\n"
        "                         a NUL byte, instead of sweeping\n";
    return usage;
}

}  // namespace common::experiment
