#include "headless_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "choices.h"
#include "headless_view.h"
#include "testing/headless_checks.h"

namespace normgrid {
namespace {

using Parsed = common::testing::Parsed<HeadlessOptions>;

// Uses the same kParameters and AddOutputOptions that main hands to the program, so a changed
// range or item shows up in these tests.
Parsed Parse(std::vector<const char*> args) {
    return common::testing::ParseOptions<HeadlessOptions>("normgrid", std::move(args), kParameters,
                                                          AddOutputOptions);
}

TEST(ChoiceOptions, DefaultsAreTheWindowsInitialChoices) {
    const Parsed parsed = Parse({"--headless"});
    ASSERT_FALSE(parsed.status);
    EXPECT_EQ(parsed.options.choices.rounds, 50);
    // The doubles are compared exactly, which works because the default and the expected value are
    // the same literal, not results of arithmetic.
    EXPECT_EQ(parsed.options.choices.pmutation, 0.2);
    EXPECT_EQ(parsed.options.choices.dimSize, 2);
    EXPECT_EQ(parsed.options.choices.initialDist, 0.5);
    EXPECT_FALSE(parsed.options.choices.mutation);
    EXPECT_FALSE(parsed.options.choices.punishment);
}

// Every item of every table, given by its command-line text, gives the item's value.
TEST(ChoiceOptions, EachItemsTextGivesItsValue) {
    // The option's text is passed on as a bare pointer without its length, so each item's text
    // must end in a null character. --headless is left out here, so the values are held to those
    // the window offers, as the --pmutation 0.3 row further down shows.
    for (const auto& item : kRounds.window.items)
        EXPECT_EQ(Parse({"--rounds", item.option.data()}).options.choices.rounds, item.value);
    for (const auto& item : kPmutation.window.items)
        EXPECT_EQ(Parse({"--pmutation", item.option.data()}).options.choices.pmutation, item.value);
    for (const auto& item : kDimSize.window.items)
        EXPECT_EQ(Parse({"--dimsize", item.option.data()}).options.choices.dimSize, item.value);
    for (const auto& item : kInitialDist.window.items)
        EXPECT_EQ(Parse({"--initial-dist", item.option.data()}).options.choices.initialDist,
                  item.value);
    const Parsed flags = Parse({"--mutation", "--punishment"});
    EXPECT_TRUE(flags.options.choices.mutation);
    EXPECT_TRUE(flags.options.choices.punishment);
}

TEST(ChoiceOptions, HelpListsEveryOption) {
    const Parsed parsed = Parse({"--help"});
    EXPECT_EQ(parsed.status, 0);
    // The last word is a value and not an option, so the help must also show values.
    for (const char* word : {"--headless", "--seed", "--rounds", "--pmutation", "--dimsize",
                             "--initial-dist", "--mutation", "--punishment", "0.4"})
        EXPECT_NE(parsed.out.find(word), std::string::npos) << word;
}

// One refused command line. It holds pointers only, which stay valid because the rows are built
// from string literals.
struct BadInput {
    std::vector<const char*> args;
    const char* mentions;  // the message names what was wrong or what is allowed

    // GoogleTest finds this by argument-dependent lookup and prints the arguments when a row
    // fails; without it the report would show the raw bytes of the struct.
    friend void PrintTo(const BadInput& input, std::ostream* os) {
        for (const char* arg : input.args) *os << arg << ' ';
    }
};

class ChoiceOptionErrors : public ::testing::TestWithParam<BadInput> {};

TEST_P(ChoiceOptionErrors, OneLineOnStandardErrorAndStatusTwo) {
    const Parsed parsed = Parse(GetParam().args);
    EXPECT_EQ(parsed.status, common::CommandLine::kUsageError);
    EXPECT_EQ(parsed.out, "");
    // Must stop the test on an empty message: size() - 1 would then wrap around to npos, which is
    // also what find returns, so the next check would pass.
    ASSERT_FALSE(parsed.err.empty());
    // The first line end must also be the last character, which rules out both a second line and a
    // missing line end.
    EXPECT_EQ(parsed.err.find('\n'), parsed.err.size() - 1) << parsed.err;
    EXPECT_NE(parsed.err.find(GetParam().mentions), std::string::npos) << parsed.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChoiceOptionErrors,
    ::testing::Values(BadInput{{"--headless", "--rounds", "0"}, "from 1 to 100000"},
                      BadInput{{"--headless", "--rounds", "75.5"}, "a whole number"},
                      BadInput{{"--headless", "--pmutation", "1.3"}, "from 0 to 1"},
                      BadInput{{"--headless", "--dimsize", "3"}, "10, 4, 2"},
                      BadInput{{"--headless", "--dimsize", " 4"}, "10, 4, 2"},
                      BadInput{{"--headless", "--initial-dist", "1.6"}, "from 0 to 1"},
                      BadInput{{"--headless", "--dimsize"}, "--dimsize"},
                      BadInput{{"--headless", "--seed", "x"},
                               "whole number from 0 to 18446744073709551615"},
                      BadInput{{"--headless", "--punish"}, "--punish"},
                      BadInput{{"--headless", "--size", "2"}, "from 3 to 2000"},
                      BadInput{{"--headless", "--size", "2001"}, "from 3 to 2000"},
                      BadInput{{"--headless", "--neighbourhood", "all"}, "four, eight"}));

TEST(ChoiceOptions, SizeAndNeighbourhoodSetTheirFields) {
    // 2000 is the largest size accepted; the error table holds its neighbour 2001, so together
    // they pin the upper limit as inclusive.
    const Parsed parsed = Parse({"--headless", "--size", "2000", "--neighbourhood", "eight"});
    ASSERT_FALSE(parsed.status) << parsed.err;
    EXPECT_EQ(parsed.options.choices.size, 2000);
    EXPECT_EQ(parsed.options.choices.neighbourhood, Neighbourhood::Eight);
    const Parsed defaults = Parse({"--headless"});
    EXPECT_EQ(defaults.options.choices.size, 50);
    EXPECT_EQ(defaults.options.choices.neighbourhood, Neighbourhood::Four);
}

TEST(HeadlessView, AnswersFromTheRecordAndWritesOneLinePerLogLine) {
    Choices choices;
    choices.rounds = 1000;
    choices.initialDist = 0.4;
    choices.punishment = true;
    std::ostringstream log;
    HeadlessView view(choices, log);
    EXPECT_EQ(view.Chosen().rounds, 1000);
    // Fields left alone are compared with a fresh Choices, so this test keeps passing when a
    // default changes.
    EXPECT_EQ(view.Chosen().pmutation, Choices{}.pmutation);
    EXPECT_EQ(view.Chosen().dimSize, Choices{}.dimSize);
    EXPECT_EQ(view.Chosen().initialDist, 0.4);
    EXPECT_TRUE(view.Chosen().punishment);
    EXPECT_FALSE(view.Chosen().mutation);
    // The trailing blank must survive: the view adds a line end and trims nothing.
    view.AppendLog("-7  24 12 ");
    view.AppendLog("Normal End of Job");
    EXPECT_EQ(log.str(), "-7  24 12 \nNormal End of Job\n");
}

TEST(RunHeadless, RepeatsARunForTheSameSeed) {
    HeadlessOptions options;
    options.choices.dimSize = 4;
    options.choices.mutation = options.choices.punishment = true;
    std::ostringstream first, second, other, err;
    common::RandomSource random(99);
    EXPECT_EQ(RunHeadless(options, random, first, err), 0);
    // The first run has used up draws, so the source must be pinned again to start over. The
    // comparison below also requires that constructing with 99 and pinning to 99 give the same
    // sequence.
    random.Pin(99);
    RunHeadless(options, random, second, err);
    random.Pin(100);
    RunHeadless(options, random, other, err);
    EXPECT_EQ(first.str(), second.str());
    // Guards against a log that ignores the seed, which would pass the equality check above.
    EXPECT_NE(first.str(), other.str());
    const std::string log = first.str();
    // The number of rounds is left at its default here, so this count belongs to a run of that
    // length.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 152);
}

}  // namespace
}  // namespace normgrid
