// Runs the built normgrid program and checks what it prints: the shape of a headless run's log,
// a log that cannot be written, and its answers to bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "program_test.h"

namespace {

using common::testing::Lines;

using NormgridProgram = common::testing::ProgramTest;

// A seeded headless run with the default choices: 152 lines, the set-up lines first, the end
// line last; the same seed and choices repeat it.
TEST_F(NormgridProgram, HeadlessRunWritesTheSetUpEveryRoundAndTheEnd) {
    const auto result = run_({"--headless", "--seed", "7"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(Lines(result.out).size(), 152u);
    EXPECT_TRUE(std::regex_search(result.out, std::regex(R"(^0 : [0-9]\.[0-9]{4}\nAgree:)")))
        << result.out;
    EXPECT_TRUE(std::regex_search(
        result.out,
        std::regex(
            R"(\n50 : [0-9]+  [0-9]\.[0-9]{4}\n[-0-9]+  [-0-9]+ [-0-9]+ \nNormal End of Job\n$)")))
        << result.out;
    EXPECT_EQ(run_({"--headless", "--seed", "7"}).out, result.out);
    EXPECT_TRUE(run_.Folder().Entries().empty());  // the log goes to standard output only
}

TEST_F(NormgridProgram, AllOptionsTogetherAreAccepted) {
    const auto result =
        run_({"--headless", "--seed", "3", "--rounds", "100", "--pmutation", "0.5", "--dimsize",
              "10", "--initial-dist", "0.4", "--mutation", "--punishment"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Lines(result.out).size(), 302u);
}

// Between and beyond the window's items: any value in a rule's range runs without a window.
TEST_F(NormgridProgram, ValuesBetweenTheWindowsItemsRunWithoutAWindow) {
    ExpectEachRunsToItsEnd({{"--rounds", "3", "--pmutation", "0.3"},
                            {"--rounds", "1", "--initial-dist", "0", "--pmutation", "0"},
                            {"--rounds", "2", "--initial-dist", "1", "--pmutation", "1"},
                            {"--rounds", "7", "--initial-dist", "0.45", "--dimsize", "10"}});
}

// A log that cannot be written (a full disk) is reported: status 1 and one line.
TEST_F(NormgridProgram, ALogThatCannotBeWrittenGivesStatusOne) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    auto invocation = run_.For({"--headless", "--seed", "7"});
    invocation.outputFile = "/dev/full";
    const auto result = common::testing::RunProgram(invocation);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(std::regex_match(result.err, std::regex("normgrid: [^\n]*\n"))) << result.err;
}

// Bad input: status 2, nothing on standard output, one line on standard error. Without
// --headless and without a display the window cannot open.
/// The parameters' columns in a sweep's file.
constexpr std::size_t kParameterColumns = 12;

class NormgridProgramErrors : public NormgridProgram,
                              public testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(NormgridProgramErrors, OneLineOnStandardErrorAndStatusTwo) {
    const auto result = run_(GetParam());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(std::regex_match(result.err, std::regex("normgrid: [^\n]*\n"))) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormgridProgramErrors,
    testing::Values(std::vector<std::string>{"--headless", "--rounds", "100001"},
                    std::vector<std::string>{"--headless", "--pmutation", "2"},
                    std::vector<std::string>{"--pmutation", "0.3"},
                    std::vector<std::string>{"--headless", "--dimsize", "4x"},
                    std::vector<std::string>{"--headless", "--initial-dist"},
                    std::vector<std::string>{"--headless", "--seed", "-1"},
                    std::vector<std::string>{"--headless", "--colour", "red"},
                    std::vector<std::string>{"--headless", "--mutation=yes"},
                    std::vector<std::string>{"--seed", "3"}, std::vector<std::string>{},
                    // The rules' choices: their values, and the window has none of them yet.
                    std::vector<std::string>{"--headless", "--mutation-rate", "1.5"},
                    std::vector<std::string>{"--headless", "--mutation-rate", "-0.1"},
                    std::vector<std::string>{"--headless", "--acceptance", "best"},
                    std::vector<std::string>{"--headless", "--acceptance"},
                    std::vector<std::string>{"--headless", "--beta", "1001"},
                    std::vector<std::string>{"--headless", "--beta", "nan"},
                    std::vector<std::string>{"--headless", "--visiting-order", "random"},
                    std::vector<std::string>{"--acceptance", "logit"},
                    std::vector<std::string>{"--mutation-rate", "0.01"},
                    std::vector<std::string>{"--sweep", "--vary", "acceptance=strict,worse",
                                             "--out", "-"},
                    std::vector<std::string>{"--sweep", "--vary", "beta=-1,1", "--out", "-"},
                    std::vector<std::string>{"--headless", "--measures", "clusters"},
                    std::vector<std::string>{"--headless", "--measures", "domains,"},
                    std::vector<std::string>{"--headless", "--measures", "domains,domains"}));

// The window takes every value a run takes, the rules' choices too (without a display it goes
// as far as looking for one).
TEST_F(NormgridProgram, TheWindowTakesEveryValueARunTakes) {
    const std::vector<std::string> cases[] = {
        {"--size", "100", "--neighbourhood", "eight"},
        {"--size", "137", "--pmutation", "0.3", "--mutation-rate", "0.02", "--acceptance",
         "logit", "--beta", "2", "--visiting-order", "uniform"},
    };
    for (const auto& args : cases) {
        const auto taken = run_(args);
        EXPECT_EQ(taken.status, 2);
        EXPECT_EQ(taken.err,
                  "normgrid: no display found; use --headless to run without a window\n");
    }
}

// The rules' choices beside the original's: each runs, and a sweep's run over them is the headless
// run with its seed and choices.
TEST_F(NormgridProgram, TheRulesChoicesRunHeadlessAndInSweeps) {
    ExpectEachRunsToItsEnd({{"--rounds", "3", "--mutation", "--mutation-rate", "0.2"},
                            {"--rounds", "3", "--acceptance", "not-worse"},
                            {"--rounds", "3", "--acceptance", "logit", "--beta", "0"},
                            {"--rounds", "3", "--acceptance", "logit", "--beta", "1000",
                             "--punishment"},
                            {"--rounds", "3", "--visiting-order", "uniform"}});
    const auto sweep = run_({"--sweep", "--vary", "acceptance=strict,not-worse,logit", "--vary",
                             "visiting-order=swaps,uniform", "--rounds", "20", "--mutation",
                             "--mutation-rate", "0.05", "--beta", "0.5", "--seed", "4", "--out",
                             "-"});
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const common::testing::SweptRun swept = SweptRunOf(sweep.out, 5, kParameterColumns);
    ASSERT_FALSE(swept.rows.empty()) << sweep.out;
    EXPECT_EQ(StatsRows({"--headless", "--seed", swept.seed, "--rounds", "20", "--mutation",
                         "--mutation-rate", "0.05", "--beta", "0.5", "--acceptance", "logit",
                         "--visiting-order", "uniform"}),
              swept.rows);
}

// The domain measures are computed and written only when asked: the table of a run without
// --measures is the table it always was, the one with it has the same columns first.
TEST_F(NormgridProgram, TheDomainMeasuresAreReportedOnlyWhenAsked) {
    const std::vector<std::string> run{"--headless", "--seed", "5", "--rounds", "60"};
    const auto plain = StatsRows(run);
    auto asked = run;
    asked.insert(asked.end(), {"--measures", "domains"});
    const auto domains = StatsRows(asked);
    const auto plainLines = Lines(plain), domainLines = Lines(domains);
    ASSERT_EQ(plainLines.size(), domainLines.size());
    for (std::size_t i = 0; i < plainLines.size(); ++i)
        EXPECT_TRUE(domainLines[i].starts_with(plainLines[i] + ",")) << domainLines[i];
    // Without mutation the grid froze, and from then on every row names the round it froze in.
    const std::string last = domainLines.back();
    const std::string frozen = last.substr(last.rfind(',') + 1);
    ASSERT_FALSE(frozen.empty()) << last;
    EXPECT_LE(std::stoi(frozen), 60);
}

// A sweep's rows of a run are that run's --stats rows under --headless with the run's seed and
// parameters (here run 3).
TEST_F(NormgridProgram, ASweepRowIsTheHeadlessRunOfItsSeedAndParameters) {
    const auto sweep = run_({"--sweep", "--vary", "dimsize=2,4", "--vary", "punishment=off,on",
                             "--replicates", "2", "--rounds", "60", "--pmutation", "0.3",
                             "--initial-dist", "0.45", "--seed", "1", "--jobs", "2", "--out", "-"});
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const common::testing::SweptRun swept = SweptRunOf(sweep.out, 3, kParameterColumns);
    ASSERT_FALSE(swept.rows.empty()) << sweep.out;
    EXPECT_EQ(StatsRows({"--headless", "--seed", swept.seed, "--dimsize", "2", "--punishment",
                         "--rounds", "60", "--pmutation", "0.3", "--initial-dist", "0.45"}),
              swept.rows);
}

// A dry run of a large world does not run it: the rows come from the rounds, a row's bytes from
// one round of the first run.
TEST_F(NormgridProgram, ADryRunOfALargeWorldSamplesOneRound) {
    const auto result = run_({"--sweep", "--size", "2000", "--rounds", "350", "--seed", "1",
                              "--dry-run", "--out", "x.csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("\n  rows: at most 351 (351 a run, every row)\n"), std::string::npos)
        << result.out;
    EXPECT_TRUE(std::regex_search(
        result.out, std::regex(R"(\n  size: about [0-9.]+ kB \(a row's bytes from a 1-round )"
                               R"(sample of run 0; the model ran no further\)\n$)")))
        << result.out;
    EXPECT_TRUE(run_.Folder().Entries().empty());
}

}  // namespace
