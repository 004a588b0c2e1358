// Runs the built walkflow program and checks what a user sees: the run log, the trajectory
// file, and one line on standard error with status 2 for bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/program_test.h"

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
    for (const char* word : {"--headless",
                             "--seed",
                             "--steps",
                             "--crowd-size",
                             "--crowd-form",
                             "one-shot",
                             "cycle",
                             "--no-pause",
                             "--trajectory",
                             "--walls",
                             "--corridor-width",
                             "--inflow",
                             "--pixels-per-metre",
                             "--seconds-per-step",
                             "--area-at",
                             "--area-length",
                             "--lane-length",
                             "--measures",
                             "voronoi_density",
                             "lane_index"})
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
    if (std::string(GetParam().mentions).starts_with("no display") &&
        !common::testing::HasDesktopPart(PROGRAM_UNDER_TEST))
        GTEST_SKIP() << "this build has no window";
    const auto result = run_(GetParam().args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find(GetParam().mentions), std::string::npos) << result.err;
    EXPECT_TRUE(run_.Folder().Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkflowProgramErrors,
    testing::Values(
        BadInput{{"--headless", "--steps", "0"}, "from 1 to 100000"},
        BadInput{{"--headless", "--crowd-size", "526"}, "from 1 to 525"},
        BadInput{{"--headless", "--crowd-size", "0"}, "from 1 to 525"},
        BadInput{{"--sweep", "--vary", "crowd-size=500,600"}, "from 1 to 525"},
        BadInput{{"--headless", "--crowd-form", "loop"}, "one-shot, cycle"},
        // The field's options: their values; the window takes them (without a display it goes as
        // far as looking for one).
        BadInput{{"--headless", "--walls", "wood"}, "drawn, solid"},
        BadInput{{"--walls", "solid"}, "no display found; use --headless"},
        BadInput{{"--headless", "--corridor-width", "39"}, "from 40 to 380"},
        BadInput{{"--headless", "--corridor-width", "100.5"}, "whole number"},
        BadInput{{"--corridor-width", "100"}, "no display found; use --headless"},
        BadInput{{"--headless", "--inflow", "-1"}, "from 0 to 1000"},
        BadInput{{"--headless", "--inflow", "nan"}, "from 0 to 1000"},
        BadInput{{"--inflow", "2"}, "no display found; use --headless"},
        BadInput{{"--headless", "--pixels-per-metre", "0"}, "from 0.01 to 10000"},
        BadInput{{"--headless", "--seconds-per-step", "0"}, "from 0.001 to 1000"},
        BadInput{{"--headless", "--area-at", "30"}, "from 50 to 450"},
        BadInput{{"--headless", "--area-length", "0"}, "from 1 to 400"},
        BadInput{{"--headless", "--lane-length", "401"}, "from 1 to 400"},
        BadInput{{"--sweep", "--vary", "inflow=1,-2"}, "from 0 to 1000"},
        BadInput{{"--headless", "--measures", "lanes"}, "the groups are field, voronoi"},
        BadInput{{"--headless", "--measures", "field,field"}, "given twice"},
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
        BadInput{{"--crowd-size", "137", "--steps", "80"}, "no display found; use --headless"}));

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
    const common::testing::SweptRun swept =
        SweptRunOf(sweep.out, 3, 12);  // the parameter table's 12 columns
    ASSERT_FALSE(swept.rows.empty()) << sweep.out;
    EXPECT_EQ(StatsRows({"--headless", "--seed", swept.seed, "--crowd-form", "cycle", "--no-pause",
                         "--crowd-size", "37", "--steps", "90"}),
              swept.rows);
}

// The field's options reach every file of a run: the measures' columns in --stats, the
// plain-text trajectory, the picture; and a sweep over them gives each run's --stats rows.
TEST_F(WalkflowProgram, TheFieldsOptionsRunInEveryOutputAndInSweeps) {
    const std::vector<std::string> field = {"--walls",  "solid", "--corridor-width", "120",
                                            "--inflow", "3",     "--steps",          "40"};
    std::vector<std::string> args = {"--headless",    "--seed",    "5",     "--measures",
                                     "voronoi,field", "--stats",   "s.csv", "--trajectory",
                                     "t.txt",         "--picture", "p.png"};
    args.insert(args.end(), field.begin(), field.end());
    const auto result = run_(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto stats = Lines(ReadFile(run_.Folder() / "s.csv"));
    ASSERT_EQ(stats.size(), 42u);
    EXPECT_EQ(stats.front(),
              "step,out1,out2,moving,mean_step,lane_order,density,voronoi_density,speed,flow1,"
              "flow2,lane_index,lanes");
    EXPECT_EQ(Lines(ReadFile(run_.Folder() / "t.txt")).front().rfind("#description:", 0), 0u);
    EXPECT_FALSE(ReadFile(run_.Folder() / "p.png").empty());

    const auto sweep =
        run_({"--sweep", "--vary", "walls=drawn,solid", "--vary", "inflow=0,3", "--corridor-width",
              "120", "--crowd-size", "30", "--steps", "40", "--measures", "field,voronoi", "--seed",
              "6", "--jobs", "2", "--out", "-"});
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const common::testing::SweptRun swept = SweptRunOf(sweep.out, 3, 12);
    ASSERT_FALSE(swept.rows.empty()) << sweep.out;
    EXPECT_EQ(StatsRows({"--headless", "--seed", swept.seed, "--walls", "solid", "--inflow", "3",
                         "--corridor-width", "120", "--crowd-size", "30", "--steps", "40",
                         "--measures", "field,voronoi"}),
              swept.rows);
}

}  // namespace
