#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/record.h"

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
/// line; options given there besides it are added, and where both give an option the command
/// line's wins (its --vary options, when it gives any, stand for all of the file's).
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

/// A sweep's arguments (after `--sweep`) with `--experiment FILE` read: the file's options and
/// then those given beside it, the latter winning (see above). `printOnly` is set when
/// `--experiment-arguments` asked for the arguments to be printed instead of a sweep (for
/// scripts/slurm-sweep), and `source` names the file and its SHA-256 for the record.
struct ExpandedSweep {
    std::vector<std::string> arguments;
    std::optional<Record::ExperimentSource> source;
    bool printOnly = false;
};

/// Nothing, with `error` holding one line, when --experiment is given twice, without a file,
/// or its file is refused (ReadExperimentFile); `args` as they are when neither --experiment
/// nor --experiment-arguments is there.
std::optional<ExpandedSweep> ExpandExperiment(const std::vector<std::string>& args,
                                              std::string_view program, std::string& error);

/// The experiment file that the records of the sweep's files name (set once its arguments are
/// read; a resume keeps its record's).
void KeepRecordExperiment(std::optional<Record::ExperimentSource> source);
const std::optional<Record::ExperimentSource>& RecordExperiment();

}  // namespace common
