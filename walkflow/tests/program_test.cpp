// Runs the built walkflow program and checks what a user sees: the run log, the trajectory
// file, and one line on standard error with status 2 for bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_test.h"

namespace {

using common::testing::Lines;
using common::testing::ReadFile;

using WalkflowProgram = common::testing::ProgramTest;

TEST_F(WalkflowProgram, HeadlessRunWritesTheSevenLineLog) {
    for (const auto& extra :
         {std::vector<std::string>{}, {"--no-pause", "--crowd-form", "cycle"}}) {
        std::vector<std::string> args = {"--headless", "--seed", "12"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto result = run_(args);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        const auto lines = Lines(result.out);
        ASSERT_EQ(lines.size(), 7u) << result.out;
        EXPECT_EQ(lines.front(), "Job Start");
        EXPECT_EQ(lines.back(), "Normal End of Job");
    }
    EXPECT_TRUE(run_.Folder().Entries().empty());  // no trajectory without --trajectory
}

TEST_F(WalkflowProgram, TrajectoryFileFollowsTheRun) {
    // A relative path names a file in the program's current folder.
    const auto result = run_({"--headless", "--seed", "4", "--steps", "200", "--crowd-size", "100",
                              "--trajectory", "t.csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto rows = Lines(ReadFile(run_.Folder() / "t.csv"));
    ASSERT_EQ(rows.size(), 1u + 201u * 200u);
    EXPECT_EQ(rows.front(), "step,crowd,walker,x,y,finished");
    EXPECT_EQ(rows.back().rfind("200,2,100,", 0), 0u) << rows.back();
}

TEST_F(WalkflowProgram, HelpListsTheOptions) {
    const auto result = run_({"--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* word : {"--headless", "--seed", "--steps", "--crowd-size", "--crowd-form",
                             "one-shot", "cycle", "--no-pause", "--trajectory"})
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
}

struct BadInput {
    std::vector<std::string> args;
    const char* mentions;

    friend void PrintTo(const BadInput& input, std::ostream* os) {
        if (input.args.empty()) *os << "(no arguments)";
        for (const auto& arg : input.args) *os << (arg.empty() ? "''" : arg) << ' ';
    }
};

class WalkflowProgramErrors : public WalkflowProgram,
                              public testing::WithParamInterface<BadInput> {};

// Nothing runs, so no file is written either (`--trajectory --no-pause` wrote one named
// "--no-pause").
TEST_P(WalkflowProgramErrors, OneLineOnStandardErrorAndStatusTwo) {
    const auto result = run_(GetParam().args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find(GetParam().mentions), std::string::npos) << result.err;
    EXPECT_TRUE(run_.Folder().Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkflowProgramErrors,
    testing::Values(BadInput{{"--headless", "--steps", "0"}, "from 1 to 100000"},
                    BadInput{{"--headless", "--crowd-size", "526"}, "from 1 to 525"},
                    BadInput{{"--headless", "--crowd-size", "0"}, "from 1 to 525"},
                    BadInput{{"--sweep", "--vary", "crowd-size=500,600"}, "from 1 to 525"},
                    BadInput{{"--headless", "--crowd-form", "loop"}, "one-shot, cycle"},
                    BadInput{{"--headless", "--seed", "-3"}, "seed"},
                    BadInput{{"--headless", "--walkers", "9"}, "--walkers"},
                    BadInput{{"--headless", "--trajectory"}, "--trajectory"},
                    BadInput{{"--trajectory", "t.csv"}, "--trajectory needs --headless"},
                    // A folder that does not exist; its name holds a newline, shown escaped.
                    BadInput{{"--headless", "--trajectory", "missing\nfolder/t.csv"},
                             "cannot write the trajectory to 'missing\\nfolder/t.csv'"},
                    BadInput{{"--headless", "--trajectory", "--no-pause"}, "a file name"},
                    BadInput{{"--headless", "--trajectory", ""}, "the file name is empty"},
                    BadInput{{"--headless", "--no-pause=false"}, "--no-pause is a switch"},
                    BadInput{{"--headless=false"}, "--headless is a switch"},
                    BadInput{{}, "no display found; use --headless"},
                    BadInput{{"--seed", "3"}, "no display found; use --headless"},
                    // The window takes every value a run takes.
                    BadInput{{"--crowd-size", "137", "--steps", "80"},
                             "no display found; use --headless"}));

// Between and beyond the window's items: any value in a rule's range runs without a window.
TEST_F(WalkflowProgram, ValuesBetweenTheWindowsItemsRunWithoutAWindow) {
    ExpectEachRunsToItsEnd({{"--crowd-size", "1", "--steps", "1"},
                            {"--crowd-size", "7", "--steps", "3", "--crowd-form", "cycle"},
                            {"--crowd-size", "137", "--steps", "80"},
                            {"--crowd-size", "500", "--steps", "5"}});
}

// A sweep's rows of a run are that run's --stats rows under --headless with the run's seed and
// parameters (here run 3).
TEST_F(WalkflowProgram, ASweepRowIsTheHeadlessRunOfItsSeedAndParameters) {
    const auto sweep =
        run_({"--sweep", "--vary", "crowd-form=one-shot,cycle", "--vary", "no-pause=off,on",
              "--crowd-size", "37", "--steps", "90", "--seed", "4", "--jobs", "2", "--out", "-"});
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const common::testing::SweptRun swept = SweptRunOf(sweep.out, 3, 4);
    ASSERT_FALSE(swept.rows.empty()) << sweep.out;
    EXPECT_EQ(StatsRows({"--headless", "--seed", swept.seed, "--crowd-form", "cycle", "--no-pause",
                         "--crowd-size", "37", "--steps", "90"}),
              swept.rows);
}

}  // namespace
