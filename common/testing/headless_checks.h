#pragma once
// Checks that the programs' tests of their runs without a window share: a command line parsed
// as the program's entry parses it (its parameter table and its files), and the rows that a sweep
// takes from a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/choice_option.h"
#include "cli/command_line.h"
#include "core/random_source.h"
#include "core/table_rows.h"
#include "testing/subprocess.h"

namespace common::testing {

/// What a command line gave: the status to exit with (nothing: run), what was written, and the
/// options read.
template <typename Options>
struct Parsed {
    std::optional<int> status;
    std::string out;
    std::string err;
    Options options;
    bool headless = false;
};

/// Parses `args` (the words after the program's name) with the program's options: the
/// parameters of its table and the files that `addOutputOptions` registers.
template <typename Options, typename Parameters>
Parsed<Options> ParseOptions(std::string_view program, std::vector<const char*> args,
                             const Parameters& parameters,
                             void (*addOutputOptions)(common::CommandLine&, Options&)) {
    const std::string name(program);
    args.insert(args.begin(), name.c_str());
    Parsed<Options> parsed;
    common::CommandLine commandLine(name, "test");
    common::AddParameterOptions(commandLine, parameters, parsed.options.choices);
    addOutputOptions(commandLine, parsed.options);
    std::ostringstream out;
    std::ostringstream err;
    parsed.status = commandLine.Parse(static_cast<int>(args.size()), args.data(), out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    parsed.headless = commandLine.Headless();
    return parsed;
}

/// Checks that the program's AppendRunMeasures (found by the type of `choices`) adds the rows
/// that --stats writes for the same run on a random source pinned to `seed` (run by the
/// program's RunHeadless with `Options`), without the table's `header` line and without a log.
/// Returns the rows it appended.
template <typename Options, typename Choices>
std::string ExpectAppendsTheStatsRows(const Choices& choices, std::uint64_t seed,
                                      std::string_view header) {
    const TempFolder folder;
    Options options;
    options.choices = choices;
    options.outputs.stats = (folder / "stats.csv").string();
    common::RandomSource random;
    random.Pin(seed);
    std::ostringstream log;
    std::ostringstream err;
    EXPECT_EQ(RunHeadless(options, random, log, err), 0) << err.str();
    const std::string table = ReadFile(folder / "stats.csv");
    EXPECT_EQ(table.substr(0, header.size() + 1), std::string(header) + "\n");

    // The rows as values, written as a sweep writes them.
    TableRows cells;
    AppendRunMeasures(choices, seed, cells);
    std::string rows = "earlier rows\n";
    cells.AppendCsv(rows);
    EXPECT_EQ(rows, "earlier rows\n" + table.substr(std::min(table.size(), header.size() + 1)));
    return rows.substr(std::string_view("earlier rows\n").size());
}

}  // namespace common::testing
