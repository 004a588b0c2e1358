#include "sweep_options.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace common::experiment {
namespace {

// With run numbers held to 2^62, adding 1 to one, or adding two of them, cannot overflow 64 bits.
constexpr std::uint64_t kMaxRuns = std::uint64_t{1} << 62;

// Takes decimal digits and nothing else: an empty text, a sign, a space, trailing characters or a
// value above 64 bits gives nothing. Zero is a valid result, so a caller that needs at least 1 has
// to test for it.
std::optional<std::uint64_t> ReadCount(std::string_view text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

const Parameter* Find(const std::vector<Parameter>& parameters, std::string_view name) {
    for (const auto& parameter : parameters)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

std::string Names(const std::vector<Parameter>& parameters) {
    std::string names;
    for (const auto& parameter : parameters) names += (names.empty() ? "" : ", ") + parameter.name;
    return names;
}

}  // namespace

std::optional<std::uint64_t> CountRuns(const SweepOptions& options) {
    std::uint64_t runs = options.replicates;
    for (const auto& axis : options.axes) {
        // Dividing first finds an excess before the product could overflow. An axis must have at
        // least one value, since its size is the divisor. Three replicates with axes of 4 and 5
        // values give 3 * 4 * 5 = 60 runs.
        if (runs > kMaxRuns / axis.values.size()) return std::nullopt;
        runs *= axis.values.size();
    }
    // Without an axis the loop tests nothing, so a replicate count that is too large by itself is
    // caught here.
    return runs <= kMaxRuns ? std::optional(runs) : std::nullopt;
}

std::optional<SweepOptions> ParseSweepOptions(const std::vector<Parameter>& parameters,
                                              const std::vector<std::string>& args,
                                              std::string& error) {
    SweepOptions options;
    for (const auto& parameter : parameters) options.values.push_back(parameter.initial);
    std::vector<bool> fixed(parameters.size(), false);
    bool haveOut = false, haveShard = false;

    const auto fail = [&error](std::string message) {
        error = std::move(message);
        return std::nullopt;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            if (!options.merge && std::find(args.begin(), args.end(), "--merge") == args.end())
                return fail("unexpected argument '" + arg + "'");
            options.shardFiles.push_back(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? equals : equals - 2);
        std::optional<std::string> inlineValue;
        if (equals != std::string::npos) inlineValue = arg.substr(equals + 1);
        const Parameter* parameter = Find(parameters, name);

        if (name == "help") {
            options.help = true;
            continue;
        }
        if (name == "resume" || name == "merge" || name == "dry-run" ||
            (parameter && parameter->kind == Parameter::Kind::kSwitch && !inlineValue)) {
            if (inlineValue && !parameter) return fail("--" + name + " takes no value");
            if (name == "resume") options.resume = true;
            if (name == "merge") options.merge = true;
            if (name == "dry-run") options.dryRun = true;
            if (parameter) {
                options.values[static_cast<std::size_t>(parameter - parameters.data())] = "on";
                fixed[static_cast<std::size_t>(parameter - parameters.data())] = true;
            }
            continue;
        }
        const bool known = parameter || name == "vary" || name == "replicates" || name == "seed" ||
                           name == "jobs" || name == "out" || name == "shard";
        if (!known)
            return fail("unknown option --" + name + "; the parameters are " + Names(parameters) +
                        ", and the sweep's options --vary, --replicates, --seed, --jobs, --out, "
                        "--shard, --resume, --merge, --dry-run");
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return fail("--" + name + " needs a value");
        }

        if (parameter) {
            const auto index = static_cast<std::size_t>(parameter - parameters.data());
            const auto canonical = parameter->Canonical(value, error);
            if (!canonical) return fail("--" + name + ": " + error);
            options.values[index] = *canonical;
            fixed[index] = true;
        } else if (name == "vary") {
            const std::size_t nameEnd = value.find('=');
            if (nameEnd == std::string::npos)
                return fail("--vary '" + value + "': write it NAME=V1,V2,...");
            const std::string axisName = value.substr(0, nameEnd);
            const Parameter* varied = Find(parameters, axisName);
            if (!varied)
                return fail("--vary: there is no parameter '" + axisName +
                            "'; the parameters are " + Names(parameters));
            Axis axis{.parameter = static_cast<std::size_t>(varied - parameters.data()),
                      .values = {}};
            for (const auto& axisValue : options.axes)
                if (axisValue.parameter == axis.parameter)
                    return fail("--vary " + axisName + " is given twice");
            auto values = varied->ValueList(std::string_view(value).substr(nameEnd + 1), error);
            if (!values) return fail("--vary " + axisName + ": " + error);
            axis.values = std::move(*values);
            options.axes.push_back(std::move(axis));
        } else if (name == "replicates" || name == "seed" || name == "jobs") {
            const auto number = ReadCount(value);
            if (!number || (name != "seed" && *number == 0) || (name == "jobs" && *number > 4096))
                return fail("--" + name + ": '" + value + "' is not " +
                            (name == "seed"   ? "a seed; a seed is a non-negative integer"
                             : name == "jobs" ? "a number of threads from 1 to 4096"
                                              : "a positive whole number"));
            if (name == "replicates") options.replicates = *number;
            if (name == "seed") options.seed = *number;
            if (name == "jobs") options.jobs = static_cast<unsigned>(*number);
        } else if (name == "out") {
            if (value.empty()) return fail("--out needs a file name, or - for standard output");
            options.out = value;
            haveOut = true;
        } else if (name == "shard") {
            const std::size_t slash = value.find('/');
            const auto k = ReadCount(value.substr(0, slash));
            const auto n =
                slash == std::string::npos ? std::nullopt : ReadCount(value.substr(slash + 1));
            if (!k || !n || *n == 0)
                return fail("--shard '" + value + "': write it K/N, K counted from 0, N >= 1");
            if (*k >= *n)
                return fail("--shard " + value +
                            ": K counts from 0 and must be below N = " + std::to_string(*n));
            options.shard = *k;
            options.shards = *n;
            haveShard = true;
        }
    }
    if (options.help) return options;

    for (const auto& axis : options.axes)
        if (fixed[axis.parameter])
            return fail("--" + parameters[axis.parameter].name + " is both fixed and varied");
    if (!CountRuns(options)) return fail("the sweep has more runs than a run number holds");
    if (!haveOut) return fail("--out FILE is required (- for standard output)");
    if (options.merge) {
        if (haveShard || options.resume)
            return fail("--merge takes the shards' files, not --shard or --resume");
        if (options.shardFiles.empty())
            return fail("--merge needs the shards' files, in shard order");
        if (!options.seed) return fail("--merge needs the sweep's --seed");
        return options;
    }
    if ((haveShard || options.resume) && !options.seed)
        return fail(std::string(haveShard ? "--shard" : "--resume") +
                    " needs --seed, so that every part belongs to the same sweep");
    if (options.resume && options.out == "-")
        return fail("--resume continues a file; it cannot continue standard output");
    return options;
}

std::string SweepUsage(std::string_view program, const std::vector<Parameter>& parameters) {
    std::string usage = std::string(program) +
                        " --sweep [--vary NAME=V1,V2,...]... [--NAME VALUE]... [--replicates R]\n"
                        "    [--seed S] [--jobs N] [--shard K/N] [--resume] --out FILE|-\n" +
                        std::string(program) +
                        " --sweep [the sweep's options] --seed S --merge SHARD0 SHARD1 ... "
                        "--out FILE|-\n\n"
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
        "  --vary NAME=V1,V2,...  make a parameter an axis (repeatable; switches take off,on;\n"
        "                         a number may be a range START:STOP:STEP)\n"
        "  --replicates R         runs per combination (default 1)\n"
        "  --seed S               the sweep's seed; without it the clock's, reported on "
        "standard error\n"
        "  --jobs N               threads (default: every core the process may use)\n"
        "  --shard K/N            only the K-th (from 0) of N contiguous blocks of runs\n"
        "  --resume               continue FILE where it ends (redoing its last run)\n"
        "  --merge FILES...       join the shards' files into --out, checking each is whole\n"
        "  --dry-run              check the options, print the number of runs, run nothing\n"
        "  --out FILE             the CSV; - for standard output\n";
    return usage;
}

}  // namespace common::experiment
