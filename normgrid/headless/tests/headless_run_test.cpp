#include "headless_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "choices.h"

namespace normgrid {
namespace {

struct Parsed {
    std::optional<int> status;
    std::string out, err;
    Choices choices;
};

Parsed Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "normgrid");
    Parsed parsed;
    common::CommandLine commandLine("normgrid", "test");
    AddChoiceOptions(commandLine, parsed.choices);
    std::ostringstream out, err;
    parsed.status = commandLine.Parse(static_cast<int>(args.size()), args.data(), out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

TEST(ChoiceOptions, DefaultsAreTheWindowsInitialChoices) {
    const Parsed parsed = Parse({"--headless"});
    ASSERT_FALSE(parsed.status);
    EXPECT_EQ(ItemValue(kRoundsItems, parsed.choices.Rounds), 50);
    EXPECT_EQ(ItemValue(kPmutationItems, parsed.choices.Pmutation), 0.2);
    EXPECT_EQ(ItemValue(kDimSizeItems, parsed.choices.DimSize), 2);
    EXPECT_EQ(ItemValue(kInitialDistItems, parsed.choices.InitialDist), 0.5);
    EXPECT_FALSE(parsed.choices.Mutation);
    EXPECT_FALSE(parsed.choices.Punishment);
}

TEST(ChoiceOptions, EachValueSelectsTheItemWithThatValue) {
    for (int item = 0; item < 4; ++item) {
        const std::string text = std::to_string(kRoundsItems[static_cast<std::size_t>(item)]);
        EXPECT_EQ(Parse({"--rounds", text.c_str()}).choices.Rounds, item) << text;
    }
    const char* pmutations[] = {"0.1", "0.2", "0.5"};
    for (int item = 0; item < 3; ++item) {
        const Parsed parsed = Parse({"--pmutation", pmutations[item]});
        EXPECT_EQ(ItemValue(kPmutationItems, parsed.choices.Pmutation),
                  std::stod(pmutations[item]));
    }
    for (int item = 0; item < 3; ++item) {
        const std::string text = std::to_string(kDimSizeItems[static_cast<std::size_t>(item)]);
        EXPECT_EQ(Parse({"--dimsize", text.c_str()}).choices.DimSize, item) << text;
    }
    EXPECT_EQ(Parse({"--initial-dist", "0.4"}).choices.InitialDist, 1);
    const Parsed flags = Parse({"--mutation", "--punishment"});
    EXPECT_TRUE(flags.choices.Mutation);
    EXPECT_TRUE(flags.choices.Punishment);
}

TEST(ChoiceOptions, HelpListsEveryOption) {
    const Parsed parsed = Parse({"--help"});
    EXPECT_EQ(parsed.status, 0);
    for (const char* word : {"--headless", "--seed", "--rounds", "--pmutation", "--dimsize",
                             "--initial-dist", "--mutation", "--punishment", "0.4"})
        EXPECT_NE(parsed.out.find(word), std::string::npos) << word;
}

struct BadInput {
    std::vector<const char*> args;
    const char* mentions;  // the message names what was wrong or what is allowed

    friend void PrintTo(const BadInput& input, std::ostream* os) {
        for (const char* arg : input.args) *os << arg << ' ';
    }
};

class ChoiceOptionErrors : public ::testing::TestWithParam<BadInput> {};

TEST_P(ChoiceOptionErrors, OneLineOnStandardErrorAndStatusTwo) {
    const Parsed parsed = Parse(GetParam().args);
    EXPECT_EQ(parsed.status, common::CommandLine::kUsageError);
    EXPECT_EQ(parsed.out, "");
    ASSERT_FALSE(parsed.err.empty());
    EXPECT_EQ(parsed.err.find('\n'), parsed.err.size() - 1) << parsed.err;
    EXPECT_NE(parsed.err.find(GetParam().mentions), std::string::npos) << parsed.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChoiceOptionErrors,
    ::testing::Values(BadInput{{"--headless", "--rounds", "75"}, "50, 100, 500, 1000"},
                      BadInput{{"--headless", "--pmutation", "0.3"}, "0.1, 0.2, 0.5"},
                      BadInput{{"--headless", "--pmutation", ".2"}, "0.1, 0.2, 0.5"},
                      BadInput{{"--headless", "--dimsize", "3"}, "10, 4, 2"},
                      BadInput{{"--headless", "--dimsize", " 4"}, "10, 4, 2"},
                      BadInput{{"--headless", "--initial-dist", "0.6"}, "0.5, 0.4"},
                      BadInput{{"--headless", "--dimsize"}, "--dimsize"},
                      BadInput{{"--headless", "--seed", "x"}, "non-negative integer"},
                      BadInput{{"--headless", "--punish"}, "--punish"}));

TEST(HeadlessView, AnswersFromTheRecordAndWritesOneLinePerLogLine) {
    Choices choices;
    choices.Rounds = 3;
    choices.InitialDist = 1;
    choices.Punishment = true;
    std::ostringstream log;
    HeadlessView view(choices, log);
    EXPECT_EQ(view.ChosenItem(RunView::Choice::Rounds), 3);
    EXPECT_EQ(view.ChosenItem(RunView::Choice::Pmutation), kDefaultPmutationItem);
    EXPECT_EQ(view.ChosenItem(RunView::Choice::DimSize), kDefaultDimSizeItem);
    EXPECT_EQ(view.ChosenItem(RunView::Choice::InitialDist), 1);
    EXPECT_TRUE(view.IsChecked(RunView::Check::Punishment));
    EXPECT_FALSE(view.IsChecked(RunView::Check::Mutation));
    view.AppendLog("-7  24 12 ");
    view.AppendLog("Normal End of Job");
    EXPECT_EQ(log.str(), "-7  24 12 \nNormal End of Job\n");
}

TEST(RunHeadless, RepeatsARunForTheSameSeed) {
    Choices choices;
    choices.DimSize = 1;
    choices.Mutation = choices.Punishment = true;
    std::ostringstream first, second, other;
    EXPECT_EQ(RunHeadless(choices, 99, first), 0);
    RunHeadless(choices, 99, second);
    RunHeadless(choices, 100, other);
    EXPECT_EQ(first.str(), second.str());
    EXPECT_NE(first.str(), other.str());
    const std::string log = first.str();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 152);
}

}  // namespace
}  // namespace normgrid
