// The command line read once: the mode from the first argument, the options given in order with
// their values as typed, and a movie's caption made from them without the run's outputs.
#include "cli/invocation.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/output_options.h"

namespace {

using common::CommandLine;
using common::cli::Invocation;
using common::cli::Mode;

TEST(Invocation, TheFirstArgumentNamesTheModeAndHeadlessMakesARun) {
    const struct {
        std::vector<std::string> command;
        Mode mode;
    } kCases[] = {
        {{"p"}, Mode::kWindow},
        {{"p", "--sweep", "--out", "-"}, Mode::kSweep},
        {{"p", "--sweep", "--merge", "a.csv", "--out", "-"}, Mode::kMerge},
        {{"p", "--summarize", "s.csv"}, Mode::kSummarize},
        {{"p", "--out", "-", "--sweep"}, Mode::kWindow},  // --sweep only counts first
    };
    for (const auto& c : kCases) EXPECT_EQ(common::cli::ReadInvocation(c.command).mode, c.mode);
    const Invocation sweep = common::cli::ReadInvocation({"p", "--sweep", "--out", "-"});
    EXPECT_EQ(sweep.ModeArguments(), (std::vector<std::string>{"--out", "-"}));
    EXPECT_EQ(sweep.command, (std::vector<std::string>{"p", "--sweep", "--out", "-"}));

    Invocation run = common::cli::ReadInvocation({"p", "--headless", "--rounds=20"});
    CommandLine line("p", "test");
    double rounds = 0;
    line.AddNumber("rounds", "", 1, 100, true, rounds);
    std::ostringstream out, err;
    ASSERT_EQ(line.Parse(run, out, err), std::nullopt) << err.str();
    EXPECT_EQ(run.mode, Mode::kRun);
    EXPECT_EQ(run.Value("rounds"), "20");
}

// The caption names what the user chose for the run, in the order given, and never a file the
// run writes nor a setting of one: every file of the outputs' table is left out with its path.
TEST(Invocation, TheCaptionNamesTheParametersAndNoOutput) {
    CommandLine line("p", "test");
    double rounds = 0;
    bool punishment = false;
    line.AddNumber("rounds", "", 1, 100, true, rounds);
    line.AddFlag("punishment", "", punishment);
    std::vector<std::string> paths(std::size(common::cli::kRunOutputs));
    std::vector<std::string> command = {"p", "--rounds", "20", "--headless"};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto& output = common::cli::kRunOutputs[i];
        if (output.file.empty()) continue;
        line.AddOutputFile(output, paths[i]);
        command.insert(command.end(),
                       {"--" + std::string(output.name), "path-of-" + std::string(output.name)});
    }
    command.insert(command.end(), {"--punishment", "--seed=3"});
    Invocation invocation = common::cli::ReadInvocation(command);
    std::ostringstream out, err;
    ASSERT_EQ(line.Parse(invocation, out, err), std::nullopt) << err.str();
    EXPECT_EQ(common::cli::CaptionParameters(invocation.given), "rounds 20  punishment  seed 3");
    for (const auto& output : common::cli::kRunOutputs) {
        if (output.file.empty()) continue;
        EXPECT_FALSE(output.caption) << output.name << ": a path is no parameter of the run";
        EXPECT_EQ(invocation.Value(output.name), "path-of-" + std::string(output.name));
    }
}

TEST(Invocation, OptionsAreTakenAsTyped) {
    std::vector<std::string> loose;
    const auto given =
        common::cli::SplitOptions({"--merge", "a.csv", "--out=m.csv", "--seed", "9", "--final"},
                                  {"--merge", "--final"}, loose);
    ASSERT_EQ(given.size(), 4u);
    EXPECT_TRUE(given[0].isSwitch);
    EXPECT_EQ(given[1].name, "out");
    EXPECT_EQ(given[1].value, "m.csv");
    EXPECT_EQ(given[2].value, "9");
    EXPECT_TRUE(given[3].isSwitch);
    EXPECT_EQ(loose, std::vector<std::string>{"a.csv"});

    std::vector<std::string> args = {"--plot", "p.svg", "--vary", "x=1,2", "--summary=-"};
    std::vector<std::string> values;
    std::string error;
    ASSERT_TRUE(common::cli::TakeValueOptions(args, {"--summary", "--plot"}, values, error));
    EXPECT_EQ(values, (std::vector<std::string>{"-", "p.svg"}));
    EXPECT_EQ(args, (std::vector<std::string>{"--vary", "x=1,2"}));
    std::vector<std::string> bare = {"--plot", "--vary"};
    EXPECT_FALSE(common::cli::TakeValueOptions(bare, {"--plot"}, values, error));
    EXPECT_EQ(error, "--plot needs a value");
}

}  // namespace
