// Runs the built normgrid program and checks what it prints: the shape of a headless run's log,
// a log that cannot be written, and its answers to bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "testing/program_test.h"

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
                    std::vector<std::string>{"--headless", "--measures", "domains,domains"},
                    std::vector<std::string>{"--grid", "g.csv"},
                    std::vector<std::string>{"--headless", "--grid-every", "5"},
                    std::vector<std::string>{"--headless", "--grid", "g.csv", "--grid-every", "0"},
                    std::vector<std::string>{"--headless", "--grid", "g.csv", "--stats", "g.csv"}));

// The window takes every value a run takes, the rules' choices too (without a display it goes
// as far as looking for one).
TEST_F(NormgridProgram, TheWindowTakesEveryValueARunTakes) {
    if (!common::testing::HasDesktopPart(PROGRAM_UNDER_TEST))
        GTEST_SKIP() << "this build has no window";
    const std::vector<std::string> cases[] = {
        {"--size", "100", "--neighbourhood", "eight"},
        {"--size", "137", "--pmutation", "0.3", "--mutation-rate", "0.02", "--acceptance", "logit",
         "--beta", "2", "--visiting-order", "uniform"},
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
    ExpectEachRunsToItsEnd(
        {{"--rounds", "3", "--mutation", "--mutation-rate", "0.2"},
         {"--rounds", "3", "--acceptance", "not-worse"},
         {"--rounds", "3", "--acceptance", "logit", "--beta", "0"},
         {"--rounds", "3", "--acceptance", "logit", "--beta", "1000", "--punishment"},
         {"--rounds", "3", "--visiting-order", "uniform"}});
    const auto sweep =
        run_({"--sweep", "--vary", "acceptance=strict,not-worse,logit", "--vary",
              "visiting-order=swaps,uniform", "--rounds", "20", "--mutation", "--mutation-rate",
              "0.05", "--beta", "0.5", "--seed", "4", "--out", "-"});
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
    const std::vector<std::string> run{"--headless", "--seed", "5", "--rounds", "200"};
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
    EXPECT_LE(std::stoi(frozen), 200);
}

// A sweep asked for the domain measures has their columns, its record names the group, and every
// reader takes the group from the record: the summary, a merge of its shards and a resume of a
// cut file, which both end byte for byte as the whole sweep.
TEST_F(NormgridProgram, ASweepOfTheDomainMeasuresIsReadBackFromItsRecord) {
    using common::testing::ReadFile;
    const std::vector<std::string> sweep{"--sweep", "--vary",       "dimsize=2,4", "--rounds",
                                         "30",      "--replicates", "2",           "--seed",
                                         "1",       "--measures",   "domains"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = sweep;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    ASSERT_EQ(run_(with({"--out", "s.csv"})).status, 0);
    const std::string whole = ReadFile(run_.Folder() / "s.csv");
    EXPECT_NE(
        Lines(whole).front().find(",agreement,domains,domain_size,largest_domain,frozen_round"),
        std::string::npos)
        << Lines(whole).front();
    EXPECT_NE(ReadFile(run_.Folder() / "s.csv.json").find("\"measures\": [\n    \"domains\"\n  ]"),
              std::string::npos);

    const auto summary = run_({"--summarize", "s.csv", "--out", "-"});
    ASSERT_EQ(summary.status, 0) << summary.err;
    EXPECT_NE(summary.out.find("domains_mean"), std::string::npos);

    for (const char* shard : {"0/2", "1/2"}) {
        const std::string name = std::string("p") + shard[0] + ".csv";
        ASSERT_EQ(run_(with({"--shard", shard, "--out", name})).status, 0);
    }
    const auto merged = run_({"--sweep", "--merge", "p0.csv", "p1.csv", "--out", "m.csv"});
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(ReadFile(run_.Folder() / "m.csv"), whole);
    const auto other = run_(
        {"--sweep", "--merge", "p0.csv", "p1.csv", "--measures", "domains,", "--out", "n.csv"});
    EXPECT_EQ(other.status, 2);

    {
        std::ofstream cut(run_.Folder() / "c.csv", std::ios::binary);
        cut << whole.substr(0, whole.size() / 2);
    }
    std::filesystem::copy_file(run_.Folder() / "s.csv.json", run_.Folder() / "c.csv.json");
    const auto resumed = run_({"--sweep", "--resume", "c.csv"});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(ReadFile(run_.Folder() / "c.csv"), whole);
}

using common::testing::Fields;

/// The snapshots of a --grid CSV: by round, each cell's strategy in row order.
std::map<int, std::vector<int>> GridSnapshots(const std::string& csv) {
    std::map<int, std::vector<int>> snapshots;
    const auto lines = Lines(csv);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        int round = 0, row = 0, column = 0, strategy = 0, score = 0;
        EXPECT_EQ(std::sscanf(lines[i].c_str(), "%d,%d,%d,%d,%d", &round, &row, &column, &strategy,
                              &score),
                  5)
            << lines[i];
        snapshots[round].push_back(strategy);
    }
    return snapshots;
}

/// The domains of a side x side grid of strategies over the four side cells, wrapping around.
int DomainsOf(const std::vector<int>& cells, int side) {
    std::vector<int> seen(cells.size(), 0);
    int domains = 0;
    for (std::size_t start = 0; start < cells.size(); ++start) {
        if (seen[start]) continue;
        ++domains;
        std::vector<std::size_t> todo{start};
        seen[start] = 1;
        while (!todo.empty()) {
            const std::size_t at = todo.back();
            todo.pop_back();
            const int row = static_cast<int>(at) / side, column = static_cast<int>(at) % side;
            const int next[4][2] = {{row, (column + 1) % side},
                                    {row, (column + side - 1) % side},
                                    {(row + 1) % side, column},
                                    {(row + side - 1) % side, column}};
            for (const auto& [r, c] : next) {
                const auto cell = static_cast<std::size_t>(r * side + c);
                if (!seen[cell] && cells[cell] == cells[at]) {
                    seen[cell] = 1;
                    todo.push_back(cell);
                }
            }
        }
    }
    return domains;
}

// --grid writes the strategies as the run left them, at rounds 0, N, 2N, ... and the last: as
// CSV, and as a NumPy array of the same values; the domains counted from the export are the
// domains the measures report.
TEST_F(NormgridProgram, TheGridExportHoldsTheStrategiesAndTheirDomains) {
    using common::testing::ReadFile;
    const std::vector<std::string> run{
        "--headless", "--seed", "3", "--rounds", "25", "--dimsize", "4", "--grid-every", "10"};
    auto csvRun = run;
    csvRun.insert(csvRun.end(), {"--grid", "g.csv", "--stats", "s.csv", "--measures", "domains"});
    ASSERT_EQ(run_(csvRun).status, 0);
    auto npyRun = run;
    npyRun.insert(npyRun.end(), {"--grid", "g.npy"});
    ASSERT_EQ(run_(npyRun).status, 0);

    const auto snapshots = GridSnapshots(ReadFile(run_.Folder() / "g.csv"));
    std::vector<int> rounds;
    for (const auto& [round, cells] : snapshots) {
        rounds.push_back(round);
        EXPECT_EQ(cells.size(), 2500u) << "round " << round;
    }
    EXPECT_EQ(rounds, (std::vector<int>{0, 10, 20, 25}));

    // The domains of the last snapshot, counted here, are the last row's.
    const auto stats = Lines(ReadFile(run_.Folder() / "s.csv"));
    const auto header = Fields(stats.front());
    const auto last = Fields(stats.back());
    const auto column = std::find(header.begin(), header.end(), "domains") - header.begin();
    EXPECT_EQ(std::to_string(DomainsOf(snapshots.at(25), 50)),
              last[static_cast<std::size_t>(column)]);

    // The .npy file: NumPy's header with the shape, then the same strategies as 32-bit integers.
    const std::string npy = ReadFile(run_.Folder() / "g.npy");
    ASSERT_GE(npy.size(), 128u);
    EXPECT_EQ(npy.substr(0, 6), "\x93NUMPY");
    const std::string dict = npy.substr(10, 118);
    EXPECT_NE(dict.find("'descr': '<i4'"), std::string::npos) << dict;
    EXPECT_NE(dict.find("'shape': (4, 50, 50)"), std::string::npos) << dict;
    EXPECT_EQ(dict.back(), '\n');
    ASSERT_EQ(npy.size(), 128u + 4 * 4 * 2500);
    std::size_t at = 128;
    for (const auto& [round, cells] : snapshots) {
        for (const int strategy : cells) {
            std::int32_t value = 0;
            std::memcpy(&value, npy.data() + at, 4);  // little-endian, as this machine is
            ASSERT_EQ(value, strategy) << "round " << round;
            at += 4;
        }
    }
    // Each file has its record, saying which rounds it keeps.
    EXPECT_NE(ReadFile(run_.Folder() / "g.npy.json").find("\"rows\": \"every 10\""),
              std::string::npos);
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
