/*
 * Feeds argument lists to the command line and checks the choices, status and texts that come
 * back. The tests share one helper that builds a new parser and new default choices for each call,
 * so no case sees another's values. Accepted arguments leave the status empty, help gives 0 and
 * bad input gives the usage error.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace sortgrid {
namespace {

struct Parsed {
    std::optional<int> status;
    std::string out, err;
    Choices choices;
};

Parsed ParseArgs(std::vector<const char*> args) {
    // The list has the form of argv, so the program name must come before the options.
    args.insert(args.begin(), "sortgrid");
    Parsed parsed;
    common::CommandLine commandLine("sortgrid", "test");
    AddChoices(commandLine, parsed.choices);
    std::ostringstream out, err;
    parsed.status = commandLine.Parse(static_cast<int>(args.size()), args.data(), out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

TEST(AddChoices, DefaultsAreTheWindowsInitialChoices) {
    const auto parsed = ParseArgs({"--headless"});
    EXPECT_FALSE(parsed.status);
    EXPECT_EQ(parsed.choices.roundsItem, 1);
    EXPECT_EQ(parsed.choices.minimumItem, 0);
    EXPECT_FALSE(parsed.choices.lifeTime);
}

struct GoodInput {
    std::vector<const char*> args;
    int roundsItem, minimumItem;
    bool lifeTime;
};

// An index counts from 0 in the list of allowed values: "100" among 1, 50, 100, 200 gives 2. An
// option left out keeps its default.
TEST(AddChoices, ValuesBecomeItemIndices) {
    const GoodInput cases[] = {
        {{"--rounds", "1"}, 0, 0, false},
        {{"--rounds", "100", "--minimum", "0.5"}, 2, 1, false},
        {{"--rounds", "200", "--lifetime"}, 3, 0, true},
        {{"--minimum", "0.25", "--rounds", "50"}, 1, 0, false},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseArgs(c.args);
        EXPECT_FALSE(parsed.status) << parsed.err;
        EXPECT_EQ(parsed.choices.roundsItem, c.roundsItem) << c.args[1];
        EXPECT_EQ(parsed.choices.minimumItem, c.minimumItem) << c.args[1];
        EXPECT_EQ(parsed.choices.lifeTime, c.lifeTime) << c.args[1];
    }
}

struct BadInput {
    std::vector<const char*> args;
    const char* mentions;  // the message names what is wrong or what is allowed
};

TEST(AddChoices, BadInputGivesOneLineAndStatusTwo) {
    const BadInput cases[] = {
        {{"--rounds", "7"}, "1, 50, 100, 200"},
        {{"--rounds", "050"}, "1, 50, 100, 200"},
        {{"--rounds"}, "--rounds"},
        {{"--minimum", "0.3"}, "0.25, 0.5"},
        {{"--minimum", ".5"}, "0.25, 0.5"},
        {{"--lifetime", "yes"}, "yes"},
        {{"--mutation"}, "--mutation"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseArgs(c.args);
        EXPECT_EQ(parsed.status, common::CommandLine::kUsageError) << c.args[0];
        EXPECT_EQ(parsed.out, "");
        // The first line break must be the last character. Empty text would pass here too, as both
        // sides become npos, but the next check fails on it.
        EXPECT_EQ(parsed.err.find('\n'), parsed.err.size() - 1) << parsed.err;
        EXPECT_NE(parsed.err.find(c.mentions), std::string::npos) << parsed.err;
    }
}

TEST(AddChoices, HelpNamesTheChoicesAndTheirValues) {
    const auto parsed = ParseArgs({"--help"});
    EXPECT_EQ(parsed.status, 0);
    for (const char* word : {"--rounds", "--minimum", "--lifetime", "200", "0.25", "--seed"})
        EXPECT_NE(parsed.out.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace sortgrid
