#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

/// A sweep described in a TOML file, read by `<program> --sweep --experiment FILE`:
///
///     program = "normgrid"
///     replicates = 5
///     seed = 1
///     rows = "final"              # "all" (the default), "final" or "every 10"
///     measures = "domains"        # as --measures takes it
///     out = "sweep.csv"
///     summary = "summary.csv"
///     plot = "sweep.png"
///     plot-measure = "agreement"
///
///     [[vary]]                    # the first is the outermost, as the first --vary
///     parameter = "pmutation"
///     values = "0.05:0.4:0.05"    # as --vary takes them, or a list: [0.05, 0.1]
///
///     [fixed]                     # the parameters held at other values than their defaults
///     rounds = 200
///     punishment = true           # a switch: true or false, "on" or "off"
///
/// Every key is optional but `program`. The file stands for the sweep's options on the command
/// line; options given there besides it are added, and one given in both is refused as an
/// option given twice.
struct Experiment {
    std::vector<std::string> arguments;  // the sweep's options, as the command line takes them
    std::string sha256;                  // of the file, for the sweep's record
};

/// Reads the experiment file `path` for `program`. Nothing, with `error` holding one line
/// (naming the file), when it cannot be read, is not TOML, is another program's, or holds a key
/// or a value that no sweep option takes.
std::optional<Experiment> ReadExperimentFile(const std::string& path, std::string_view program,
                                             std::string& error);

/// The experiment file of a sweep of `program` whose options are `arguments` (as the command
/// line gives them: `--vary NAME=VALUES`, `--NAME=VALUE`, `--replicates N`, `--seed N`,
/// `--final`, `--every N`, `--measures LIST`, `--out FILE`, `--summary FILE`, `--plot FILE`,
/// `--plot-measure NAME`), so that ReadExperimentFile gives them back; `comment` (one line)
/// heads it. Options of another kind are left out.
std::string ExperimentFileText(std::string_view program, const std::vector<std::string>& arguments,
                               const std::string& comment);

}  // namespace common
