#include "headless_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "headless_view.h"
#include "testing/headless_checks.h"

namespace sortgrid {
namespace {

using Parsed = common::testing::Parsed<HeadlessOptions>;

// Parses with the same parameter table the sweep uses, plus the output options, and leaves the
// result in a fresh HeadlessOptions, so no case sees another's values.
Parsed ParseArgs(std::vector<const char*> args) {
    return common::testing::ParseOptions<HeadlessOptions>("sortgrid", std::move(args), kParameters,
                                                          AddOutputOptions);
}

TEST(AddChoices, DefaultsAreTheWindowsInitialChoices) {
    const auto parsed = ParseArgs({"--headless"});
    EXPECT_FALSE(parsed.status);
    EXPECT_EQ(parsed.options.choices.rounds, 50);
    EXPECT_EQ(parsed.options.choices.minimum, 0.25);
    EXPECT_FALSE(parsed.options.choices.lifeTime);
}

// A case needs at least two arguments, because the failure messages print args[1].
struct GoodInput {
    std::vector<const char*> args;
    int rounds;
    double minimum;
    bool lifeTime;
};

// Options left out must keep their defaults: the first case gives only rounds, yet minimum is
// still checked as 0.25. The last case gives the options in the other order.
TEST(AddChoices, TextsGiveTheirItemsValues) {
    const GoodInput cases[] = {
        {{"--rounds", "1"}, 1, 0.25, false},
        {{"--rounds", "100", "--minimum", "0.5"}, 100, 0.5, false},
        {{"--rounds", "200", "--lifetime"}, 200, 0.25, true},
        {{"--minimum", "0.25", "--rounds", "50"}, 50, 0.25, false},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseArgs(c.args);
        EXPECT_FALSE(parsed.status) << parsed.err;
        EXPECT_EQ(parsed.options.choices.rounds, c.rounds) << c.args[1];
        EXPECT_EQ(parsed.options.choices.minimum, c.minimum) << c.args[1];
        EXPECT_EQ(parsed.options.choices.lifeTime, c.lifeTime) << c.args[1];
    }
}

struct BadInput {
    std::vector<const char*> args;
    // Must not be empty, since an empty text would be found in whatever was printed.
    const char* mentions;  // the message names what is wrong or what is allowed
};

TEST(AddChoices, BadInputGivesOneLineAndStatusTwo) {
    const BadInput cases[] = {
        {{"--headless", "--rounds", "0"}, "from 1 to 100000"},
        {{"--rounds"}, "--rounds"},
        {{"--headless", "--minimum", "1.5"}, "from 0 to 1"},
        {{"--lifetime", "yes"}, "yes"},
        {{"--mutation"}, "--mutation"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseArgs(c.args);
        EXPECT_EQ(parsed.status, common::CommandLine::kUsageError) << c.args[0];
        EXPECT_EQ(parsed.out, "");
        EXPECT_EQ(parsed.err.find('\n'), parsed.err.size() - 1) << parsed.err;
        EXPECT_NE(parsed.err.find(c.mentions), std::string::npos) << parsed.err;
    }
}

struct WorldInput {
    std::vector<const char*> args;
    // Fields a case does not name hold the defaults of Choices and are compared as well, so an
    // option that changes a neighbouring field is caught.
    Choices expected;
};

TEST(AddChoices, TheWorldsOptionsSetTheirFields) {
    const WorldInput cases[] = {
        {{"--headless", "--size", "2000", "--vacancies", "0"}, {.size = 2000, .vacancies = 0.0}},
        {{"--headless", "--size", "5", "--group-share", "0.1", "--until-settled"},
         {.size = 5, .groupShare = 0.1, .untilSettled = true}},
        {{"--headless", "--neighbourhood", "eight", "--like-share-of", "occupied"},
         {.neighbourhood = Neighbourhood::Eight, .likeShareOf = ShareOf::Occupied}},
        {{"--headless", "--size", "400", "--vacancies", "0.05"}, {.size = 400, .vacancies = 0.05}},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseArgs(c.args);
        ASSERT_FALSE(parsed.status) << parsed.err;
        const Choices& got = parsed.options.choices;
        EXPECT_EQ(got.size, c.expected.size) << c.args[1];
        EXPECT_EQ(got.vacancies, c.expected.vacancies) << c.args[1];
        EXPECT_EQ(got.groupShare, c.expected.groupShare) << c.args[1];
        EXPECT_EQ(got.neighbourhood, c.expected.neighbourhood) << c.args[1];
        EXPECT_EQ(got.likeShareOf, c.expected.likeShareOf) << c.args[1];
        EXPECT_EQ(got.untilSettled, c.expected.untilSettled) << c.args[1];
    }
}

// The window takes every value a run takes: values between its items too.
TEST(AddChoices, TheWindowTakesValuesBetweenItsItems) {
    const auto parsed = ParseArgs({"--rounds", "7", "--minimum", "0.3", "--size", "70"});
    ASSERT_FALSE(parsed.status) << parsed.err;
    EXPECT_EQ(parsed.options.choices.rounds, 7);
    EXPECT_EQ(parsed.options.choices.minimum, 0.3);
    EXPECT_EQ(parsed.options.choices.size, 70);
}

TEST(AddChoices, BadWorldInputGivesOneLineAndStatusTwo) {
    const BadInput cases[] = {
        {{"--headless", "--size", "4"}, "from 5 to 2000"},
        {{"--headless", "--size", "2001"}, "from 5 to 2000"},
        {{"--headless", "--size", "7.5"}, "whole number"},
        {{"--headless", "--vacancies", "-0.1"}, "from 0 to 1"},
        {{"--headless", "--group-share", "1.2"}, "from 0 to 1"},
        {{"--neighbourhood", "six"}, "four, eight"},
        {{"--like-share-of", "all"}, "cells, occupied"},
        {{"--until-settled=3"}, "--until-settled"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseArgs(c.args);
        EXPECT_EQ(parsed.status, common::CommandLine::kUsageError) << c.args[0];
        EXPECT_EQ(parsed.out, "");
        EXPECT_EQ(parsed.err.find('\n'), parsed.err.size() - 1) << parsed.err;
        EXPECT_NE(parsed.err.find(c.mentions), std::string::npos) << parsed.err;
    }
}

TEST(AddChoices, HelpNamesTheChoicesAndTheirValues) {
    // Help is a success that ends the program: status 0, with the text on the normal output
    // instead of the error output.
    const auto parsed = ParseArgs({"--help"});
    EXPECT_EQ(parsed.status, 0);
    for (const char* word : {"--rounds", "--minimum", "--lifetime", "200", "0.25", "--seed"})
        EXPECT_NE(parsed.out.find(word), std::string::npos) << word;
}

TEST(HeadlessView, AnswersWithItsChoices) {
    std::ostringstream log;
    const HeadlessView view({.rounds = 200, .minimum = 0.5, .lifeTime = true}, log);
    EXPECT_EQ(view.Chosen().rounds, 200);
    EXPECT_EQ(view.Chosen().minimum, 0.5);
    EXPECT_TRUE(view.Chosen().lifeTime);
}

TEST(RunHeadless, WritesEachLogLineOnALineOfItsOwn) {
    common::RandomSource random(4);
    std::ostringstream log, err;
    EXPECT_EQ(
        RunHeadless({.choices = {.rounds = 1}, .outputs = {}, .movie = {}, .grid = {}, .given = {}},
                    random, log, err),
        0);
    const std::string text = log.str();
    EXPECT_EQ(text.rfind("1 : ", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.find('\n') + 1), "Normal End of Job\n");
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace sortgrid
