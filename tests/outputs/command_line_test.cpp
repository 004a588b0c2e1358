// The three programs' command lines as a user meets them: the sweep file's column names (either
// spelling for --vary), bad input answered in one line with status 2 before anything is written,
// --picture in the format its extension names, and --help stating every default alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "cli/output_options.h"
#include "testing/subprocess.h"

namespace {

using common::testing::Lines;
using common::testing::ProgramRunner;
using common::testing::ReadFile;

// One program with what these tests need to know of its options. The columns are compared in order
// with the sweep's header and its record.
struct Program {
    const char* name;
    const char* path;
    std::vector<std::string> small;  // options that keep a run short
    // The parameters' columns in the sweep's file, in order, and one of them to vary: its
    // column's spelling, its option's spelling and two values.
    std::vector<std::string> columns;
    // The column is spelled with underscores and the option with dashes. The varied parameter must
    // have a name of several words, since a name such as rounds reads the same both ways and would
    // test nothing.
    std::string varyColumn, varyOption, values;
};

const Program kPrograms[] = {
    {"normgrid",
     NORMGRID_PROGRAM,
     {"--rounds", "2", "--size", "5"},
     {"rounds", "pmutation", "dimsize", "initial_dist", "mutation", "punishment", "size",
      "neighbourhood", "mutation_rate", "acceptance", "beta", "visiting_order"},
     "initial_dist",
     "initial-dist",
     "0.4,0.5"},
    {"sortgrid",
     SORTGRID_PROGRAM,
     {"--rounds", "2", "--size", "10"},
     {"rounds",        "minimum",       "lifetime",       "size",          "vacancies",
      "group_share",   "neighbourhood", "like_share_of",  "until_settled", "resident_lifetime",
      "judge_target",  "move_to",       "visiting_order", "form",          "minimum_2",
      "maximum",       "radius",        "groups",         "group_share_2", "group_share_3",
      "group_share_4", "minimum_3",     "minimum_4",      "minimum_5",     "block_size"},
     "like_share_of",
     "like-share-of",
     "cells,occupied"},
    {"walkflow",
     WALKFLOW_PROGRAM,
     {"--steps", "3", "--crowd-size", "5"},
     {"steps", "crowd_size", "crowd_form", "no_pause", "walls", "corridor_width", "inflow",
      "pixels_per_metre", "seconds_per_step", "area_at", "area_length", "lane_length"},
     "no_pause",
     "no-pause",
     "off,on"},
};

// GoogleTest finds this function through the type's namespace and uses it to show a parameter.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

class CommandLines : public ::testing::TestWithParam<Program> {
  protected:
    // Made anew for each test, so the tests do not see one another's files.
    ProgramRunner run_{GetParam().path};

    // Adds the short-run options at the end. The test's own arguments stay in front because
    // --sweep is accepted only as the first one.
    std::vector<std::string> With(std::vector<std::string> args) const {
        args.insert(args.end(), GetParam().small.begin(), GetParam().small.end());
        return args;
    }
};

TEST_P(CommandLines, SweepColumnsTakeEitherSpellingOfTheirName) {
    const Program& program = GetParam();
    std::string expected = "run,replicate,seed";
    for (const auto& column : program.columns) expected += "," + column;
    for (const auto& [name, file] :
         {std::pair{program.varyColumn, "a.csv"}, std::pair{program.varyOption, "b.csv"}}) {
        const auto result = run_(
            With({"--sweep", "--vary", name + "=" + program.values, "--seed", "3", "--out", file}));
        ASSERT_EQ(result.status, 0) << name << ": " << result.err;
    }
    const std::string sweep = ReadFile(run_.Folder() / "a.csv");
    EXPECT_EQ(sweep, ReadFile(run_.Folder() / "b.csv"));
    EXPECT_TRUE(Lines(sweep).front().starts_with(expected + ",")) << Lines(sweep).front();

    const auto record = nlohmann::ordered_json::parse(ReadFile(run_.Folder() / "b.csv.json"));
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.at("parameters").items()) keys.push_back(key);
    EXPECT_EQ(keys, program.columns);
    EXPECT_EQ(record.at("sweep").at("axes").at(0).at("column"), program.varyColumn);

    // A single run's record names its parameters by the same columns.
    ASSERT_EQ(run_(With({"--headless", "--seed", "3", "--stats", "s.csv"})).status, 0);
    const auto single = nlohmann::ordered_json::parse(ReadFile(run_.Folder() / "s.csv.json"));
    EXPECT_TRUE(single.at("parameters").contains(program.varyColumn));
}

TEST_P(CommandLines, BadInputIsOneLineWithStatus2AndNothingWritten) {
    const struct {
        std::vector<std::string> args;
        std::string says;
    } kCases[] = {
        {{"-headless"}, "'-headless' has one dash; long options take two: '--headless'"},
        {{"--headless", "-seed", "4"}, "'-seed' has one dash"},
        {{"--headless", "--seed", "1", "--seed", "2"}, "--seed is given twice"},
        {{"--headless", "--seed=1", "--seed", "2"}, "--seed is given twice"},
        {{"--headless", "--seed", "18446744073709551616"},
         "a seed is a whole number from 0 to 18446744073709551615"},
        {{"--sweep", "--seed", "18446744073709551616", "--out", "-"}, "18446744073709551615"},
        {{"--sweep", "--replicates", "2", "--replicates", "3", "--out", "-"},
         "--replicates is given twice"},
        {{"--sweep", "-vary", "x=1", "--out", "-"}, "'-vary' has one dash"},
        {{"--vary", "rounds=2,4", "--sweep"}, "--sweep must come first"},
        {{"--headless", "--replicates", "2"}, "--sweep must come first"},
        {{"--jobs", "2"}, "--sweep must come first"},
        {{"--shard=0/2"}, "--sweep must come first"},
        {{"--headless", "--out", "x.csv"}, "--sweep must come first"},
        {{"--resume", "x.csv"}, "--sweep must come first"},
        {{"--merge", "a.csv"}, "--sweep must come first"},
        {{"--shard-list", "l.txt"}, "--sweep must come first"},
        {{"--dry-run"}, "--sweep must come first"},
        {{"--headless", "--summary", "s.csv"}, "--sweep must come first"},
        {{"--headless", "--plot", "p.png"}, "--sweep must come first"},
        {{"--plot-measure", "x"}, "--sweep must come first"},
        {{"x.csv", "--summarize", "--out", "-"}, "--summarize must come first"},
        {{"--headless", "--picture", "p.xyz"}, "no picture format .xyz"},
    };
    for (const auto& bad : kCases) {
        // Without the Qt module only PNG is written, and every other format is refused alike.
        if (bad.says.starts_with("no picture format") &&
            !common::testing::HasDesktopPart(GetParam().path))
            continue;
        std::string typed;
        for (const auto& arg : bad.args) typed += arg + " ";
        const auto result = run_(With(bad.args));
        EXPECT_EQ(result.status, 2) << typed;
        EXPECT_EQ(result.out, "") << typed;
        ASSERT_EQ(Lines(result.err).size(), 1u) << typed << "\n" << result.err;
        EXPECT_NE(result.err.find(bad.says), std::string::npos) << typed << "\n" << result.err;
    }
    EXPECT_TRUE(run_.Folder().Entries().empty());
}

TEST_P(CommandLines, PictureIsWrittenInTheFormatItsExtensionNames) {
    const struct {
        const char* file;
        std::string magic;
    } kFormats[] = {{"p.png", "\x89PNG"},
                    {"p.BMP", "BM"},
                    {"p.jpg", "\xff\xd8\xff"},
                    {"p.ppm", "P6"},
                    {"p", "\x89PNG"}};
    for (const auto& format : kFormats) {
        if (!format.magic.starts_with("\x89PNG") &&
            !common::testing::HasDesktopPart(GetParam().path))
            continue;  // no Qt module in this build: only PNG
        const auto result = run_(With({"--headless", "--seed", "2", "--picture", format.file}));
        ASSERT_EQ(result.status, 0) << format.file << ": " << result.err;
        EXPECT_TRUE(ReadFile(run_.Folder() / format.file).starts_with(format.magic)) << format.file;
    }
}

TEST_P(CommandLines, HelpStatesEveryParametersDefaultAlike) {
    const auto result = run_({"--help"});
    ASSERT_EQ(result.status, 0);
    for (const auto& column : GetParam().columns) {
        std::string option = "--" + column;
        std::replace(option.begin(), option.end(), '_', '-');
        // The option's entry: from its name to the next option's (a long name wraps its help).
        const std::size_t start = result.out.find("\n  " + option + " ");
        ASSERT_NE(start, std::string::npos) << option << " in\n" << result.out;
        const std::string entry =
            result.out.substr(start, result.out.find("\n  --", start + 1) - start);
        EXPECT_NE(entry.find("; default "), std::string::npos) << entry;
        EXPECT_EQ(entry.find("(default"), std::string::npos) << entry;
    }
}

// --every and --final mean the same in a single run's --stats and in a sweep: a value or a pair
// one of them refuses, the other refuses with the same line (only the help it points to
// differs) and status 2 before anything is written; the largest --every both take.
TEST_P(CommandLines, EveryAndFinalAreReadAlikeByTheRunAndTheSweep) {
    const auto withoutHelp = [](const std::string& line) {
        return line.substr(0, line.rfind(" (see "));
    };
    const struct {
        std::vector<std::string> args;
        std::string says;
    } kCases[] = {
        {{"--every", "0"}, "--every: '0' is not allowed; choose a whole number from 1 to"},
        {{"--every", "99999999999999"}, "'99999999999999' is not allowed"},
        {{"--every", "1000000000001"}, "'1000000000001' is not allowed"},
        {{"--every", "18446744073709551616"}, "is not allowed"},
        {{"--every", "-5"}, "'-5' is not allowed"},
        {{"--every", "2.5"}, "'2.5' is not allowed"},
        {{"--every", "x"}, "'x' is not allowed"},
        {{"--every", ""}, "'' is not allowed"},
        {{"--every="}, "--every needs a value"},
        {{"--every"}, "--every needs a value"},
        {{"--every", "2", "--every", "3"}, "--every is given twice"},
        {{"--final", "--final"}, "--final is given twice"},
        {{"--final=1"}, "--final is a switch and takes no value"},
        {{"--every", "5", "--final"}, "--every and --final exclude each other"},
        {{"--every", "1", "--final"}, "--every and --final exclude each other"},
    };
    for (const auto& bad : kCases) {
        std::string typed;
        for (const auto& arg : bad.args) typed += arg + " ";
        std::vector<std::string> said;
        for (std::vector<std::string> args :
             {std::vector<std::string>{"--headless", "--seed", "1", "--stats", "s.csv"},
              std::vector<std::string>{"--sweep", "--seed", "1", "--out", "s.csv"},
              std::vector<std::string>{"--sweep", "--seed", "1", "--out", "s.csv", "--dry-run"}}) {
            const std::string form =
                args.front() + (args.back() == "--dry-run" ? " --dry-run" : "");
            args = With(args);  // the bad options last: a lone --every ends the line
            args.insert(args.end(), bad.args.begin(), bad.args.end());
            const auto result = run_(args);
            EXPECT_EQ(result.status, 2) << form << " " << typed << "\n" << result.err;
            ASSERT_EQ(Lines(result.err).size(), 1u) << form << " " << typed << "\n" << result.err;
            EXPECT_NE(result.err.find(bad.says), std::string::npos) << form << " " << typed << "\n"
                                                                    << result.err;
            said.push_back(withoutHelp(Lines(result.err).front()));
        }
        EXPECT_EQ(said[0], said[1]) << typed;
        EXPECT_EQ(said[1], said[2]) << typed;
        EXPECT_TRUE(run_.Folder().Entries().empty()) << typed;
    }
    // The largest value: every row of a short run but round 0 and the last is left out.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--seed", "1", "--stats", "a.csv"},
          std::vector<std::string>{"--sweep", "--seed", "1", "--out", "b.csv"}}) {
        std::vector<std::string> largest = args;
        largest.insert(largest.end(), {"--every", "1000000000000"});
        const auto result = run_(With(largest));
        EXPECT_EQ(result.status, 0) << args.front() << ": " << result.err;
    }
    EXPECT_EQ(Lines(ReadFile(run_.Folder() / "a.csv")).size(), 3u);
    EXPECT_EQ(Lines(ReadFile(run_.Folder() / "b.csv")).size(), 3u);
}

// Every file a run may write is an entry of the outputs' table (cli/output_options.h), and every
// entry the program offers, run once, leaves its file with a record that names it: a new output
// without its entry, or whose file misses its record, fails here.
TEST_P(CommandLines, EveryOutputOfTheTableLeavesItsRecord) {
    const auto help = run_({"--help"});
    ASSERT_EQ(help.status, 0);
    // The options --help shows with a FILE are the table's files.
    std::vector<std::string> offered;
    for (const std::string& line : Lines(help.out)) {
        const std::size_t dashes = line.find("--");
        const std::size_t file = line.find(" FILE");
        if (line.rfind("  --", 0) != 0 || file == std::string::npos || dashes != 2) continue;
        const std::string name = line.substr(4, file - 4);
        if (name.find(' ') != std::string::npos) continue;
        const auto* entry = common::cli::FindRunOutput(name);
        ASSERT_TRUE(entry != nullptr && !entry->file.empty())
            << "--" << name << " writes a file but is no file of the outputs' table";
        offered.push_back(name);
    }
    ASSERT_FALSE(offered.empty()) << help.out;
    // A file name of each kind, in a format it takes.
    const struct {
        const char* option;
        const char* file;
    } kFiles[] = {{"stats", "out.csv"},
                  {"picture", "out.png"},
                  {"trajectory", "out.txt"},
                  {"movie", "out.gif"},
                  {"grid", "out.grid.csv"}};
    for (const auto& output : common::cli::kRunOutputs) {
        if (output.file.empty() ||
            std::find(offered.begin(), offered.end(), output.name) == offered.end())
            continue;
        const auto* named = std::find_if(std::begin(kFiles), std::end(kFiles),
                                         [&](const auto& f) { return output.name == f.option; });
        ASSERT_NE(named, std::end(kFiles)) << "give the test a file name for --" << output.name;
        // A build without the desktop's part (no movie module) refuses movies.
        if (output.name == std::string_view("movie") &&
            !common::testing::HasDesktopPart(GetParam().path))
            continue;
        const std::string option = "--" + std::string(output.name);
        const auto result = run_(With({"--headless", "--seed", "5", option, named->file}));
        ASSERT_EQ(result.status, 0) << option << ": " << result.err;
        const std::string record = ReadFile(run_.Folder() / (std::string(named->file) + ".json"));
        ASSERT_FALSE(record.empty()) << option << " left no record";
        const auto json = nlohmann::json::parse(record);
        const auto command = json.at("command").get<std::vector<std::string>>();
        EXPECT_NE(std::find(command.begin(), command.end(), option), command.end()) << record;
        EXPECT_EQ(json.at("program"), GetParam().name) << record;
        EXPECT_EQ(json.at("seed"), 5) << record;
        EXPECT_FALSE(json.at("parameters").empty()) << record;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, CommandLines, ::testing::ValuesIn(kPrograms),
                         [](const auto& program) { return std::string(program.param.name); });

}  // namespace
