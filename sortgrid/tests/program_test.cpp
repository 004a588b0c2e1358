// Runs the built sortgrid program and checks what it writes and how it exits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_test.h"

namespace {

using common::testing::Lines;

using SortgridProgram = common::testing::ProgramTest;

TEST_F(SortgridProgram, HeadlessRunWritesEveryRoundLineAndTheEnd) {
    const auto result = run_({"--headless", "--seed", "7", "--rounds", "50", "--lifetime"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 51u) << result.out;
    for (int round = 1; round <= 50; ++round) {
        const std::string& line = lines[static_cast<std::size_t>(round - 1)];
        const std::string head = std::to_string(round) + " : ";
        ASSERT_EQ(line.rfind(head, 0), 0u) << line;
        EXPECT_NE(line.size(), head.size()) << line;
        EXPECT_EQ(line.find_first_not_of("0123456789", head.size()), std::string::npos) << line;
    }
    EXPECT_EQ(lines.back(), "Normal End of Job");
    EXPECT_TRUE(run_.Folder().Entries().empty());  // the log goes to standard output only
}

TEST_F(SortgridProgram, TheSameSeedRepeatsTheLog) {
    const std::vector<std::string> args = {"--headless", "--seed",    "12", "--rounds",
                                           "100",        "--minimum", "0.5"};
    const auto first = run_(args);
    const auto second = run_(args);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(Lines(first.out).back(), "Normal End of Job");
}

// Between and beyond the window's items: any value in a rule's range runs without a window.
TEST_F(SortgridProgram, ValuesBetweenTheWindowsItemsRunWithoutAWindow) {
    ExpectEachRunsToItsEnd({{"--rounds", "7", "--minimum", "0.4"},
                            {"--rounds", "1", "--minimum", "0"},
                            {"--rounds", "3", "--minimum", "1", "--lifetime"}});
}

struct BadInput {
    std::vector<std::string> args;
    const char* mentions;
};

TEST_F(SortgridProgram, BadInputGivesOneLineOnStandardErrorAndStatusTwo) {
    const BadInput cases[] = {
        {{"--headless", "--rounds", "100001"}, "from 1 to 100000"},
        {{"--headless", "--minimum", "1.1"}, "from 0 to 1"},
        {{"--headless", "--seed", "minus"}, "whole number from 0 to 18446744073709551615"},
        {{"--headless", "--colour", "red"}, "--colour"},
        {{"--headless", "--lifetime=2x"}, "--lifetime is a switch"},
    };
    for (const auto& c : cases) {
        const auto result = run_(c.args);
        EXPECT_EQ(result.status, 2) << c.mentions;
        EXPECT_EQ(result.out, "") << c.mentions;
        EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
        EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
    }
}

TEST_F(SortgridProgram, WithoutADisplayTheWindowPointsToHeadlessInOneLine) {
    // Nothing named; an X server that does not answer at :64999; no compositor in a runtime
    // folder that does not exist.
    const std::vector<std::pair<std::string, std::string>> kEnvironments[] = {
        {},
        {{"DISPLAY", ":64999"}, {"QT_QPA_PLATFORM", "xcb"}},
        {{"WAYLAND_DISPLAY", "wayland-0"},
         {"XDG_RUNTIME_DIR", "/nonexistent"},
         {"QT_QPA_PLATFORM", "wayland"}},
    };
    for (const auto& environment : kEnvironments) {
        common::testing::Invocation invocation = run_.For({"--seed", "1", "--rounds", "100"});
        std::string named;
        for (const auto& variable : environment) {
            named += variable.first + "=" + variable.second + " ";
            invocation.set.push_back(variable);
        }
        SCOPED_TRACE(named);
        const auto result = common::testing::RunProgram(invocation);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  "sortgrid: no display found; use --headless to run without a window\n");
    }
}

// The window takes every value a run takes, its items' and those between them: without a
// display it goes as far as looking for one.
TEST_F(SortgridProgram, TheWindowTakesEveryValueARunTakes) {
    const std::vector<std::string> cases[] = {
        {"--size", "100", "--vacancies", "0.1", "--group-share", "0.3", "--neighbourhood",
         "eight", "--like-share-of", "occupied", "--until-settled"},
        {"--rounds", "7", "--minimum", "0.3", "--size", "137", "--vacancies", "0.15",
         "--group-share", "0.25"},
    };
    for (const auto& args : cases) {
        const auto result = run_(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err,
                  "sortgrid: no display found; use --headless to run without a window\n");
    }
}

TEST_F(SortgridProgram, HelpListsTheOptions) {
    const auto result = run_({"--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* word : {"--headless", "--seed", "--rounds", "--minimum", "--lifetime"})
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
}

// A sweep's rows of a run are that run's --stats rows under --headless with the run's seed and
// parameters (here run 3).
TEST_F(SortgridProgram, ASweepRowIsTheHeadlessRunOfItsSeedAndParameters) {
    const auto sweep = run_({"--sweep", "--vary", "minimum=0.3,0.7", "--vary", "lifetime=off,on",
                             "--rounds", "77", "--seed", "3", "--jobs", "2", "--out", "-"});
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const common::testing::SweptRun swept = SweptRunOf(sweep.out, 3, 9);
    ASSERT_FALSE(swept.rows.empty()) << sweep.out;
    EXPECT_EQ(StatsRows({"--headless", "--seed", swept.seed, "--minimum", "0.7", "--lifetime",
                         "--rounds", "77"}),
              swept.rows);
}

// The world's options in a sweep: each run's rows are its headless run's --stats rows.
TEST_F(SortgridProgram, ASweepOverTheWorldsOptionsRepeatsItsHeadlessRuns) {
    const auto sweep =
        run_({"--sweep", "--vary", "neighbourhood=four,eight", "--vary",
              "like-share-of=cells,occupied", "--size", "20", "--vacancies", "0.3",
              "--group-share", "0.4", "--until-settled", "--rounds", "30", "--minimum", "0.5",
              "--seed", "5", "--jobs", "2", "--out", "-"});
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const common::testing::SweptRun swept = SweptRunOf(sweep.out, 3, 9);
    ASSERT_FALSE(swept.rows.empty()) << sweep.out;
    EXPECT_EQ(StatsRows({"--headless", "--seed", swept.seed, "--neighbourhood", "eight",
                         "--like-share-of", "occupied", "--size", "20", "--vacancies", "0.3",
                         "--group-share", "0.4", "--until-settled", "--rounds", "30",
                         "--minimum", "0.5"}),
              swept.rows);
}

}  // namespace
