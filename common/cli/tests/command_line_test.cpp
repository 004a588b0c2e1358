#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using common::CommandLine;

struct Parsed {
    std::optional<int> status;
    std::string out, err;
    int rounds = 0;
    bool mutation = false;
    std::string trajectory;
    bool headless = false;
    std::optional<std::uint64_t> seed;
};

Parsed ParseArgs(std::vector<const char*> args) {
    args.insert(args.begin(), "normgrid");
    Parsed parsed;
    CommandLine line("normgrid", "test program");
    line.AddChoice("rounds", "Rounds", {"50", "100", "500", "1000"}, parsed.rounds);
    line.AddFlag("mutation", "Mutation", parsed.mutation);
    line.AddFile("trajectory", "Trajectory", parsed.trajectory);
    std::ostringstream out, err;
    parsed.status = line.Parse(static_cast<int>(args.size()), args.data(), out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    parsed.headless = line.Headless();
    parsed.seed = line.Seed();
    return parsed;
}

TEST(CommandLine, ReadsChoicesFlagsFilesAndSeed) {
    const auto parsed = ParseArgs({"--headless", "--rounds", "500", "--mutation", "--seed", "17",
                                   "--trajectory", "./-t.csv"});
    EXPECT_FALSE(parsed.status);
    EXPECT_TRUE(parsed.headless);
    EXPECT_EQ(parsed.rounds, 2);
    EXPECT_TRUE(parsed.mutation);
    EXPECT_EQ(parsed.seed, 17u);
    EXPECT_EQ(parsed.trajectory, "./-t.csv");
    EXPECT_EQ(parsed.err, "");
}

TEST(CommandLine, AbsentOptionsKeepTheirDefaults) {
    const auto parsed = ParseArgs({});
    EXPECT_FALSE(parsed.status);
    EXPECT_FALSE(parsed.headless);
    EXPECT_EQ(parsed.rounds, 0);
    EXPECT_FALSE(parsed.seed);
}

TEST(CommandLine, HelpListsTheOptionsAndExitsZero) {
    const auto parsed = ParseArgs({"--help"});
    EXPECT_EQ(parsed.status, 0);
    for (const char* word :
         {"--headless", "--seed N ", "--rounds", "--mutation", "1000", "--trajectory FILE "})
        EXPECT_NE(parsed.out.find(word), std::string::npos) << word;
    EXPECT_EQ(parsed.out.find("N:N"), std::string::npos) << parsed.out;
}

TEST(CommandLine, QuotedKeepsTheTextOnOneLineAndReadable) {
    EXPECT_EQ(common::Quoted("t.csv"), "'t.csv'");
    EXPECT_EQ(common::Quoted("a\nb\tc\\d\x01"), "'a\\nb\\tc\\\\d\\x01'");
}

struct BadInput {
    std::vector<const char*> args;
    const char* mentions;  // the message must name what was wrong

    friend void PrintTo(const BadInput& input, std::ostream* os) {
        for (const char* arg : input.args) *os << (*arg == '\0' ? "''" : arg) << ' ';
    }
};

class CommandLineErrors : public testing::TestWithParam<BadInput> {};

TEST_P(CommandLineErrors, OneLineOnStandardErrorAndStatusTwo) {
    const auto parsed = ParseArgs(GetParam().args);
    EXPECT_EQ(parsed.status, CommandLine::kUsageError);
    EXPECT_EQ(parsed.out, "");
    ASSERT_FALSE(parsed.err.empty());
    EXPECT_EQ(parsed.err.find('\n'), parsed.err.size() - 1) << parsed.err;
    EXPECT_NE(parsed.err.find(GetParam().mentions), std::string::npos) << parsed.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineErrors,
    testing::Values(BadInput{{"--colour", "red"}, "unknown option '--colour'"},
                    BadInput{{"stray"}, "unexpected argument 'stray'"},
                    BadInput{{"--rounds", "7"}, "50, 100, 500, 1000"},
                    BadInput{{"--rounds"}, "--rounds needs a value: --rounds VALUE"},
                    BadInput{{"--rounds="}, "--rounds needs a value"},
                    BadInput{{"--rounds", "--headless"}, "'--headless' is not allowed"},
                    BadInput{{"--seed", "abc"}, "whole number from 0 to 18446744073709551615"},
                    BadInput{{"--seed", "-4"}, "whole number from 0 to 18446744073709551615"},
                    BadInput{{"--seed", "99999999999999999999999"},
                             "whole number from 0 to 18446744073709551615"},
                    BadInput{{"--seed"}, "--seed needs a value: --seed N"},
                    // A switch given a value is neither read as true nor as false.
                    BadInput{{"--mutation=maybe"}, "--mutation is a switch"},
                    BadInput{{"--mutation=2x"}, "--mutation is a switch"},
                    BadInput{{"--mutation=true"}, "--mutation is a switch"},
                    BadInput{{"--headless=false"}, "--headless is a switch"},
                    BadInput{{"--help=no"}, "--help is a switch"},
                    BadInput{{"--mutation", "on"},
                             "--mutation is a switch and takes no value, so 'on' is not "
                             "allowed: give --mutation alone to turn it on, or leave it out"},
                    // A slip of the keyboard is answered with the option meant.
                    BadInput{{"--round", "50"}, "unknown option '--round'; did you mean --rounds?"},
                    BadInput{{"--Mutation"}, "did you mean --mutation?"},
                    BadInput{{"--trajectroy=t.csv"}, "did you mean --trajectory?"},
                    BadInput{{"--head-less"}, "did you mean --headless?"},
                    // A file option wants a file name, not the option after it or nothing.
                    BadInput{{"--trajectory", "--mutation"}, "--trajectory: expected a file name"},
                    BadInput{{"--trajectory=-"}, "expected a file name"},
                    BadInput{{"--trajectory", ""}, "--trajectory: the file name is empty"},
                    BadInput{{"--trajectory"}, "--trajectory needs a value: --trajectory FILE"},
                    BadInput{{"--trajectory="}, "--trajectory needs a value"},
                    // What the user typed shows escaped, so the message stays one line.
                    BadInput{{"--trajectory", "-a\nb"}, "'-a\\nb'"},
                    BadInput{{"--rounds", "5\n0"}, "'5\\n0' is not allowed"},
                    BadInput{{"--seed", "1\n"}, "'1\\n' is not a seed"},
                    BadInput{{"--colour\n=x"}, "'--colour\\n=x'"},
                    BadInput{{"a\nb"}, "unexpected argument 'a\\nb'"}));

TEST(CommandLineErrors, AnOptionFarFromEveryOptionGetsNoGuess) {
    const auto parsed = ParseArgs({"--colour", "red"});
    EXPECT_EQ(parsed.err.find("did you mean"), std::string::npos) << parsed.err;
}

}  // namespace
