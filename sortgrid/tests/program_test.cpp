// Runs the built sortgrid program and checks what it writes and how it exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "testing/program_test.h"

namespace {

using common::testing::Lines;

using SortgridProgram = common::testing::ProgramTest;

// The parameters' columns of a sweep's file.
constexpr std::size_t kParameterColumns = 25;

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
        // The rules' choices: their values.
        {{"--headless", "--resident-lifetime", "no"}, "--resident-lifetime"},
        {{"--headless", "--judge-target", "after"}, "--judge-target"},
        {{"--headless", "--move-to", "nearest"}, "--move-to"},
        {{"--headless", "--visiting-order", "random"}, "--visiting-order"},
        {{"--headless", "--form", "schelling"}, "--form"},
        {{"--headless", "--block-size", "0"}, "--block-size"},
        {{"--headless", "--block-size", "2.5"}, "--block-size"},
        {{"--headless", "--move-to", "any-vacant", "--move-to", "any-vacant"}, "given twice"},
        {{"--headless", "--maximum", "1.5"}, "--maximum"},
        {{"--headless", "--minimum-2", "-2"}, "--minimum-2"},
        {{"--headless", "--minimum", "0.5", "--maximum", "0.4"}, "--maximum 0.4 is below"},
        {{"--headless", "--minimum-2", "0.7", "--maximum", "0.6"}, "--maximum 0.6 is below"},
        {{"--headless", "--radius", "0"}, "--radius"},
        {{"--headless", "--radius", "6"}, "--radius"},
        {{"--headless", "--radius", "1.5"}, "--radius"},
        {{"--headless", "--size", "6", "--radius", "3"}, "--radius 3 needs a world of side 7"},
        {{"--headless", "--groups", "1"}, "--groups"},
        {{"--headless", "--groups", "6"}, "--groups"},
        {{"--headless", "--group-share-2", "1.5"}, "--group-share-2"},
        {{"--headless", "--minimum-5", "2"}, "--minimum-5"},
        {{"--headless", "--groups", "3", "--group-share", "0.6", "--group-share-2", "0.5"},
         "add up to 1.1, more than 1"},
        {{"--headless", "--minimum-3", "0.8", "--maximum", "0.7"}, "--maximum 0.7 is below"},
        {{"--headless", "--group-share-2", "0.2"}, "--group-share-2 needs --groups 3 or more"},
        {{"--headless", "--groups", "4", "--group-share-4", "0.1"},
         "--group-share-4 needs --groups 5 or more"},
        {{"--headless", "--groups", "3", "--minimum-4", "0.5"},
         "--minimum-4 needs --groups 4 or more"},
        {{"--headless", "--measures", "domains"}, "no group of measures"},
        {{"--headless", "--measures", "groups,groups"}, "given twice"},
        {{"--headless", "--measures", "groups,"}, "no group of measures"},
        // The classic form never hides a rule it sets: giving one with it is refused, even at
        // the form's own value or at the default.
        {{"--headless", "--form", "classic", "--neighbourhood", "eight"},
         "--form classic sets --neighbourhood"},
        {{"--headless", "--form", "classic", "--like-share-of=cells"},
         "--form classic sets --like-share-of"},
        {{"--headless", "--neighbourhood", "four", "--form", "classic", "--judge-target",
          "after-move"},
         "--form classic sets --neighbourhood"},
        {{"--headless", "--form", "classic", "--resident-lifetime", "on"},
         "--form classic sets --resident-lifetime"},
        // A sweep whose combinations do not fit is refused before its first run.
        {{"--sweep", "--form", "classic", "--vary", "neighbourhood=four,eight", "--out", "s.csv"},
         "--form classic sets --neighbourhood"},
        {{"--sweep", "--vary", "maximum=0.2,0.9", "--minimum", "0.5", "--out", "s.csv"},
         "--maximum 0.2 is below"},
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
    if (!common::testing::HasDesktopPart(PROGRAM_UNDER_TEST))
        GTEST_SKIP() << "this build has no window";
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
    if (!common::testing::HasDesktopPart(PROGRAM_UNDER_TEST))
        GTEST_SKIP() << "this build has no window";
    const std::vector<std::string> cases[] = {
        {"--size", "100", "--vacancies", "0.1", "--group-share", "0.3", "--neighbourhood", "eight",
         "--like-share-of", "occupied", "--until-settled"},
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

// The rules' choices run headless, the classic form with any move rule.
TEST_F(SortgridProgram, TheRulesChoicesRunWithoutAWindow) {
    ExpectEachRunsToItsEnd({{"--rounds", "3", "--resident-lifetime", "off"},
                            {"--rounds", "3", "--judge-target", "after-move"},
                            {"--rounds", "3", "--move-to", "content-nearest"},
                            {"--rounds", "3", "--move-to", "any-vacant", "--size", "20"},
                            {"--rounds", "3", "--visiting-order", "uniform"},
                            {"--rounds", "3", "--form", "classic", "--move-to", "content-nearest"},
                            {"--rounds", "3", "--block-size", "7"},
                            {"--rounds", "3", "--minimum-2", "0.5", "--maximum", "0.8"},
                            {"--rounds", "3", "--radius", "5", "--neighbourhood", "eight", "--size",
                             "20", "--move-to", "content-nearest"},
                            {"--rounds", "3", "--groups", "5", "--group-share", "0.4",
                             "--minimum-4", "0.5", "--measures", "groups,indices,clusters"},
                            {"--rounds", "3", "--radius", "2", "--form", "classic", "--measures",
                             "groups,indices,clusters,settled"}});
}

// The original's rules are the defaults: naming them changes nothing.
TEST_F(SortgridProgram, TheOriginalsRulesNamedRepeatTheDefaultRun) {
    const std::vector<std::string> plain = {"--headless", "--seed",   "4",  "--minimum",
                                            "0.5",        "--rounds", "40", "--lifetime"};
    std::vector<std::string> named = plain;
    named.insert(named.end(),
                 {"--resident-lifetime", "on", "--judge-target", "before-move", "--move-to",
                  "content-random", "--visiting-order", "swaps", "--form", "original",
                  "--block-size", "5", "--minimum-2", "-1", "--maximum", "1"});
    EXPECT_EQ(run_(named).out, run_(plain).out);
}

// The classic form is its four rules given one by one.
TEST_F(SortgridProgram, TheClassicFormIsItsFourRules) {
    const std::vector<std::string> common = {"--headless", "--seed",    "6",
                                             "--minimum",  "0.5",       "--rounds",
                                             "30",         "--move-to", "content-nearest"};
    std::vector<std::string> form = common;
    form.insert(form.end(), {"--form", "classic"});
    std::vector<std::string> rules = common;
    rules.insert(rules.end(), {"--neighbourhood", "eight", "--like-share-of", "occupied",
                               "--judge-target", "after-move", "--resident-lifetime", "off"});
    const auto byForm = run_(form);
    EXPECT_EQ(byForm.status, 0) << byForm.err;
    EXPECT_EQ(byForm.out, run_(rules).out);
}

// The field's measures are computed and written only when asked: the table of a run without
// --measures is the table it always was, the one with them has the same columns first.
TEST_F(SortgridProgram, TheFieldsMeasuresAreReportedOnlyWhenAsked) {
    const std::vector<std::string> run{"--headless", "--seed",    "5",   "--rounds", "60", "--form",
                                       "classic",    "--minimum", "0.5", "--size",   "30"};
    const auto plainLines = Lines(StatsRows(run));
    auto asked = run;
    asked.insert(asked.end(), {"--measures", "groups,indices,clusters,settled"});
    const auto askedLines = Lines(StatsRows(asked));
    ASSERT_EQ(plainLines.size(), askedLines.size());
    for (std::size_t i = 0; i < plainLines.size(); ++i)
        EXPECT_TRUE(askedLines[i].starts_with(plainLines[i] + ",")) << askedLines[i];
    // Without the residents' lifetime the run settled before its last round, and its last row
    // names the round, the one it ended in.
    ASSERT_LT(plainLines.size(), 61u);
    const std::string last = askedLines.back();
    EXPECT_EQ(last.substr(last.rfind(',') + 1), last.substr(0, last.find(','))) << last;
}

TEST_F(SortgridProgram, HelpListsTheOptions) {
    const auto result = run_({"--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* word : {"--headless",       "--seed",
                             "--rounds",         "--minimum",
                             "--lifetime",       "--resident-lifetime",
                             "--judge-target",   "--move-to",
                             "--visiting-order", "--form",
                             "--block-size",     "--measures",
                             "--minimum-2",      "--maximum",
                             "--radius",         "--groups",
                             "--group-share-2",  "--minimum-5",
                             "dissimilarity",    "Duncan and Duncan 1955",
                             "isolation_1",      "cluster_size",
                             "largest_2",        "settled"})
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
}

// A sweep's rows of a run are that run's --stats rows under --headless with the run's seed and
// parameters (here run 3).
TEST_F(SortgridProgram, ASweepRowIsTheHeadlessRunOfItsSeedAndParameters) {
    const auto sweep = run_({"--sweep", "--vary", "minimum=0.3,0.7", "--vary", "lifetime=off,on",
                             "--rounds", "77", "--seed", "3", "--jobs", "2", "--out", "-"});
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const common::testing::SweptRun swept = SweptRunOf(sweep.out, 3, kParameterColumns);
    ASSERT_FALSE(swept.rows.empty()) << sweep.out;
    EXPECT_EQ(StatsRows({"--headless", "--seed", swept.seed, "--minimum", "0.7", "--lifetime",
                         "--rounds", "77"}),
              swept.rows);
}

// The world's options in a sweep: each run's rows are its headless run's --stats rows.
TEST_F(SortgridProgram, ASweepOverTheWorldsOptionsRepeatsItsHeadlessRuns) {
    const auto sweep = run_({"--sweep",
                             "--vary",
                             "neighbourhood=four,eight",
                             "--vary",
                             "like-share-of=cells,occupied",
                             "--size",
                             "20",
                             "--vacancies",
                             "0.3",
                             "--group-share",
                             "0.4",
                             "--until-settled",
                             "--rounds",
                             "30",
                             "--minimum",
                             "0.5",
                             "--seed",
                             "5",
                             "--jobs",
                             "2",
                             "--out",
                             "-"});
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const common::testing::SweptRun swept = SweptRunOf(sweep.out, 3, kParameterColumns);
    ASSERT_FALSE(swept.rows.empty()) << sweep.out;
    EXPECT_EQ(StatsRows({"--headless", "--seed", swept.seed, "--neighbourhood", "eight",
                         "--like-share-of", "occupied", "--size", "20", "--vacancies", "0.3",
                         "--group-share", "0.4", "--until-settled", "--rounds", "30", "--minimum",
                         "0.5"}),
              swept.rows);
}

// The rules' choices in a sweep: each run's rows are its headless run's --stats rows (run 10:
// any-vacant, after-move, Maximum 0.9).
TEST_F(SortgridProgram, ASweepOverTheRulesChoicesRepeatsItsHeadlessRuns) {
    const auto sweep = run_({"--sweep",
                             "--vary",
                             "move-to=content-random,content-nearest,any-vacant",
                             "--vary",
                             "judge-target=before-move,after-move",
                             "--visiting-order",
                             "uniform",
                             "--resident-lifetime",
                             "off",
                             "--size",
                             "20",
                             "--rounds",
                             "25",
                             "--minimum",
                             "0.5",
                             "--seed",
                             "8",
                             "--jobs",
                             "2",
                             "--vary",
                             "maximum=0.9,1",
                             "--minimum-2",
                             "0.3",
                             "--block-size",
                             "4",
                             "--radius",
                             "2",
                             "--out",
                             "-"});
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const common::testing::SweptRun swept = SweptRunOf(sweep.out, 10, kParameterColumns);
    ASSERT_FALSE(swept.rows.empty()) << sweep.out;
    EXPECT_EQ(StatsRows({"--headless", "--seed",
                         swept.seed,   "--move-to",
                         "any-vacant", "--judge-target",
                         "after-move", "--visiting-order",
                         "uniform",    "--resident-lifetime",
                         "off",        "--size",
                         "20",         "--rounds",
                         "25",         "--minimum",
                         "0.5",        "--maximum",
                         "0.9",        "--minimum-2",
                         "0.3",        "--block-size",
                         "4",          "--radius",
                         "2"}),
              swept.rows);
    // The classic form in a sweep, beside the original.
    const auto forms = run_({"--sweep", "--vary", "form=original,classic", "--size", "20",
                             "--rounds", "5", "--seed", "2", "--out", "-"});
    EXPECT_EQ(forms.status, 0) << forms.err;
    // A rule the form sets, given another value in the sweep, stops it with one line.
    const auto clash = run_({"--sweep", "--vary", "form=original,classic", "--neighbourhood",
                             "eight", "--size", "20", "--rounds", "5", "--out", "-"});
    EXPECT_NE(clash.status, 0);
    EXPECT_NE(clash.err.find("--form classic sets --neighbourhood"), std::string::npos)
        << clash.err;
}

using common::testing::Fields;

// The snapshots of a --grid CSV: by round, each cell's group in row order (0: vacant).
std::map<int, std::vector<int>> GridSnapshots(const std::string& csv) {
    std::map<int, std::vector<int>> snapshots;
    const auto lines = Lines(csv);
    EXPECT_EQ(lines.front(), "round,row,column,group,lifetime");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        int round = 0, row = 0, column = 0, group = 0, lifetime = 0;
        EXPECT_EQ(std::sscanf(lines[i].c_str(), "%d,%d,%d,%d,%d", &round, &row, &column, &group,
                              &lifetime),
                  5)
            << lines[i];
        snapshots[round].push_back(group);
    }
    return snapshots;
}

// The clusters of a side x side grid of groups over the eight surrounding cells, wrapping
// around, found by a flood from each cell not yet reached.
int ClustersOf(const std::vector<int>& groups, int side) {
    std::vector<bool> reached(groups.size(), false);
    int clusters = 0;
    for (std::size_t start = 0; start < groups.size(); ++start) {
        if (groups[start] == 0 || reached[start]) continue;
        ++clusters;
        std::vector<std::size_t> stack{start};
        reached[start] = true;
        while (!stack.empty()) {
            const auto cell = static_cast<int>(stack.back());
            stack.pop_back();
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int row = (cell / side + dr + side) % side;
                    const int column = (cell % side + dc + side) % side;
                    const auto next = static_cast<std::size_t>(row * side + column);
                    if (reached[next] || groups[next] != groups[start]) continue;
                    reached[next] = true;
                    stack.push_back(next);
                }
        }
    }
    return clusters;
}

// 1/2 x the sum over blocks of |g1/G1 - g2/G2|, blocks of `block` cells a side.
double DissimilarityOf(const std::vector<int>& groups, int side, int block) {
    const int blocks = (side + block - 1) / block;
    std::vector<std::array<double, 2>> counts(static_cast<std::size_t>(blocks * blocks));
    std::array<double, 2> totals{};
    for (std::size_t cell = 0; cell < groups.size(); ++cell) {
        if (groups[cell] == 0) continue;
        const int row = static_cast<int>(cell) / side, column = static_cast<int>(cell) % side;
        const auto g = static_cast<std::size_t>(groups[cell] - 1);
        counts[static_cast<std::size_t>(row / block * blocks + column / block)][g] += 1;
        totals[g] += 1;
    }
    double sum = 0;
    for (const auto& count : counts) sum += std::abs(count[0] / totals[0] - count[1] / totals[1]);
    return sum / 2;
}

// The grid export of a seeded run holds what its measures were taken of: the clusters and the
// dissimilarity counted here from the last snapshot are the last row's.
TEST_F(SortgridProgram, TheGridExportHoldsTheWorldItsMeasuresDescribe) {
    using common::testing::ReadFile;
    const std::vector<std::string> run{
        "--headless", "--seed",    "3",   "--size",       "20", "--rounds",     "12", "--form",
        "classic",    "--minimum", "0.6", "--block-size", "4",  "--grid-every", "5"};
    auto csvRun = run;
    csvRun.insert(csvRun.end(), {"--grid", "g.csv", "--stats", "s.csv", "--measures",
                                 "indices,clusters,settled"});
    ASSERT_EQ(run_(csvRun).status, 0);
    auto npyRun = run;
    npyRun.insert(npyRun.end(), {"--grid", "g.npy"});
    ASSERT_EQ(run_(npyRun).status, 0);

    const auto stats = Lines(ReadFile(run_.Folder() / "s.csv"));
    const auto header = Fields(stats.front());
    const auto last = Fields(stats.back());
    const auto at = [&](const char* name) {
        return last[static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                             header.begin())];
    };
    const int lastRound = std::stoi(last.front());
    const auto snapshots = GridSnapshots(ReadFile(run_.Folder() / "g.csv"));
    std::vector<int> rounds;
    for (const auto& [round, cells] : snapshots) {
        rounds.push_back(round);
        EXPECT_EQ(cells.size(), 400u) << "round " << round;
    }
    std::vector<int> expected;
    for (int round = 0; round < lastRound; round += 5) expected.push_back(round);
    expected.push_back(lastRound);  // the run's last round, wherever its stop rules ended it
    EXPECT_EQ(rounds, expected);

    const std::vector<int>& world = snapshots.at(lastRound);
    EXPECT_EQ(std::to_string(ClustersOf(world, 20)), at("clusters"));
    EXPECT_NEAR(DissimilarityOf(world, 20, 4), std::stod(at("dissimilarity")), 1e-6);

    // The .npy file: the same groups as 32-bit integers after its header.
    const std::string npy = ReadFile(run_.Folder() / "g.npy");
    const std::size_t cells = expected.size() * 400;
    ASSERT_GE(npy.size(), cells * 4);
    const std::size_t data = npy.size() - cells * 4;
    for (std::size_t i = 0; i < 400; ++i) {
        std::int32_t value = 0;
        std::memcpy(&value, npy.data() + data + (cells - 400 + i) * 4, 4);
        ASSERT_EQ(value, world[i]) << "cell " << i;
    }
}

// The rules' choices with every output at once: the files are written and the log is the log
// of the same run without them.
TEST_F(SortgridProgram, TheRulesChoicesGoWithEveryOutput) {
    if (!common::testing::HasDesktopPart(PROGRAM_UNDER_TEST))
        GTEST_SKIP() << "this build makes no movies";
    const std::vector<std::string> run{
        "--headless", "--seed",           "9",       "--size",    "20",         "--rounds",
        "6",          "--form",           "classic", "--move-to", "any-vacant", "--groups",
        "4",          "--radius",         "2",       "--minimum", "0.6",        "--maximum",
        "0.95",       "--visiting-order", "uniform"};
    auto withFiles = run;
    withFiles.insert(withFiles.end(),
                     {"--stats", "s.csv", "--measures", "groups,clusters", "--picture", "p.png",
                      "--movie", "m.gif", "--grid", "g.npy"});
    const auto plain = run_(run);
    const auto files = run_(withFiles);
    ASSERT_EQ(files.status, 0) << files.err;
    EXPECT_EQ(files.out, plain.out);
    std::vector<std::string> written;
    for (const std::string& entry : run_.Folder().Entries())
        if (!entry.ends_with(".json")) written.push_back(entry);
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"g.npy", "m.gif", "p.png", "s.csv"}));
}

}  // namespace
