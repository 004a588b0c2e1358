#include "sweep/sweep_summary.h"
#include "core/csv_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const std::vector<std::string> kParameters = {"rounds", "pmutation", "dimsize"};

// pmutation 0.1 and 0.2, three replicates. Run 2 ended at round 0 (no kept there); at 0.2 the
// kept of runs 3 and 4 are missing at their last rows.
const char* const kSweep =
    "run,replicate,seed,rounds,pmutation,dimsize,round,kept,agreement\n"
    "0,0,11,2,0.1,4,0,,0.25\n"
    "0,0,11,2,0.1,4,1,1,0.4\n"
    "0,0,11,2,0.1,4,2,2,0.5\n"
    "1,1,12,2,0.1,4,0,,0.3\n"
    "1,1,12,2,0.1,4,2,4,0.7\n"
    "2,2,13,2,0.1,4,0,,0.6\n"
    "3,0,14,2,0.2,4,2,,1\n"
    "4,1,15,2,0.2,4,2,,1\n"
    "5,2,16,2,0.2,4,2,3,1\n";

// By hand: at 0.1 agreement 0.5, 0.7, 0.6: mean 0.6, sd 0.1, half-width
// t(0.975, 2) * 0.1 / sqrt(3) = 4.302653 * 0.057735 = 0.248414; kept 2 and 4: mean 3,
// sd sqrt(2), half-width 12.706205 * sqrt(2) / sqrt(2). At 0.2 agreement 1, 1, 1 and kept 3 alone.
const char* const kExpected =
    "pmutation,runs,kept_mean,kept_sd,kept_ci_low,kept_ci_high,agreement_mean,agreement_sd,"
    "agreement_ci_low,agreement_ci_high\n"
    "0.1,3,3.000000,1.414214,-9.706205,15.706205,0.600000,0.100000,0.351586,0.848414\n"
    "0.2,3,3.000000,,,,1.000000,0.000000,1.000000,1.000000\n";

std::optional<common::SweepSummary> Summary(const std::string& text,
                                            const std::vector<std::string>& varied,
                                            std::string& error) {
    std::istringstream in(text);
    return common::SummarizeSweep(in, kParameters, varied, error);
}

TEST(SweepSummary, MatchesTheHandComputation) {
    std::string error;
    const auto summary = Summary(kSweep, {}, error);
    ASSERT_TRUE(summary) << error;
    EXPECT_EQ(common::SummaryCsv(*summary), kExpected);
    EXPECT_EQ(summary->replicates, 3u);
}

TEST(SweepSummary, VariedParametersComeOutermostFirstInRunOrder) {
    // dimsize is the outer axis although its column comes after pmutation's.
    const std::string sweep =
        "run,replicate,seed,rounds,pmutation,dimsize,round,agreement\n"
        "0,0,1,5,0.2,10,5,0.1\n"
        "1,0,2,5,0.1,10,5,0.2\n"
        "2,0,3,5,0.2,2,5,0.3\n"
        "3,0,4,5,0.1,2,5,0.4\n";
    std::string error;
    const auto summary = Summary(sweep, {}, error);
    ASSERT_TRUE(summary) << error;
    EXPECT_EQ(summary->varied, (std::vector<std::string>{"dimsize", "pmutation"}));
    EXPECT_EQ(common::SummaryCsv(*summary),
              "dimsize,pmutation,runs,agreement_mean,agreement_sd,agreement_ci_low,"
              "agreement_ci_high\n"
              "10,0.2,1,0.100000,,,\n10,0.1,1,0.200000,,,\n2,0.2,1,0.300000,,,\n"
              "2,0.1,1,0.400000,,,\n");
    // The record's axes, when known, decide instead.
    const auto given = Summary(sweep, {"pmutation"}, error);
    ASSERT_TRUE(given) << error;
    EXPECT_EQ(given->rows.size(), 2u);
    EXPECT_EQ(given->rows[0].runs, 2u);
}

TEST(SweepSummary, BadFilesAreOneLine) {
    const struct {
        const char* text;
        const char* says;
    } kCases[] = {
        {"", "empty"},
        {"run,replicate,seed,rounds,dimsize,pmutation,round,a\n", "header"},
        {"run,replicate,seed,rounds,pmutation,dimsize,round,a\n0,0,1,2,0.1,4,0\n", "line 2"},
        {"run,replicate,seed,rounds,pmutation,dimsize,round,a\n0,0,1,2,0.1,4,0,x\n", "'x'"},
        {"run,replicate,seed,rounds,pmutation,dimsize,round,a\n0,0,1,2,0.1,4,0,nan\n",
         "line 2: run 0: 'nan' in a is not a finite number"},
        {"run,replicate,seed,rounds,pmutation,dimsize,round,a\n0,0,1,2,0.1,4,0,-inf\n",
         "not a finite number"},
        {"run,replicate,seed,rounds,pmutation,dimsize,round,a\n0,0,1,2,0.1,4,0,0.807600\n"
         "1,0,1,2,0.1,4,0,0.80",
         "line 3 is cut short"},
    };
    for (const auto& bad : kCases) {
        std::string error;
        EXPECT_FALSE(Summary(bad.text, {}, error)) << bad.text;
        EXPECT_NE(error.find(bad.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Made a run at a time, the summary keeps a running sum and spread per setting, not the runs:
// the same numbers as the whole file read at once.
TEST(SweepSummary, ABuilderFedRunByRunGivesTheSameSummary) {
    std::string error;
    auto builder =
        common::SummaryBuilder::Make(kParameters, {"kept", "agreement"}, {"pmutation"}, error);
    ASSERT_TRUE(builder) << error;
    for (const char* row :
         {"0,0,11,2,0.1,4,2,2,0.5", "1,1,12,2,0.1,4,2,4,0.7", "2,2,13,2,0.1,4,0,,0.6",
          "3,0,14,2,0.2,4,2,,1", "4,1,15,2,0.2,4,2,,1", "5,2,16,2,0.2,4,2,3,1"})
        ASSERT_EQ(builder->AddRun(common::SplitCsvLine(row)), "");
    EXPECT_EQ(common::SummaryCsv(builder->Finish()), kExpected);
    EXPECT_NE(builder->AddRun(common::SplitCsvLine("6,0,17,2,0.2,4,2,3")).find("fields"),
              std::string::npos);
    EXPECT_EQ(common::SummaryCsv(builder->Finish()), kExpected) << "a refused row counts nothing";
}

TEST(SweepSummary, QuotedFieldsSplitAndComeBackQuoted) {
    EXPECT_EQ(common::SplitCsvLine(R"(a,"b,c","d""e",)"),
              (std::vector<std::string>{"a", "b,c", "d\"e", ""}));
}

}  // namespace
