// The shared program entry as a user meets it in each of the three programs: the run log on
// disk as the run goes and after a stop signal, the seed of a run without --seed, seeds in the
// records, standard output that cannot be written, and a world too large for the memory.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "testing/subprocess.h"

namespace {

using common::testing::Lines;
using common::testing::Outcome;
using common::testing::ProgramRunner;
using common::testing::ReadFile;
using common::testing::StartedProgram;

/// A program, a run of it long enough to be stopped in its course, and a short one.
struct Program {
    const char* name;
    const char* path;
    std::vector<std::string> longRun;   // minutes at least
    std::vector<std::string> shortRun;  // the same world, a few rounds (steps)
};

const Program kPrograms[] = {
    {"normgrid",
     NORMGRID_PROGRAM,
     {"--size", "1000", "--rounds", "100000"},
     {"--size", "1000", "--rounds", "3"}},
    {"sortgrid",
     SORTGRID_PROGRAM,
     {"--size", "1000", "--lifetime", "--rounds", "100000"},
     {"--size", "1000", "--lifetime", "--rounds", "3"}},
    {"walkflow",
     WALKFLOW_PROGRAM,
     {"--crowd-size", "525", "--crowd-form", "cycle", "--steps", "100000"},
     {"--crowd-size", "525", "--crowd-form", "cycle", "--steps", "3"}},
};

void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

std::string NameOf(const testing::TestParamInfo<Program>& info) {
    return info.param.name;
}

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

nlohmann::json Json(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

class Entry : public testing::TestWithParam<Program> {
  protected:
    ProgramRunner run_{GetParam().path};
};

// A stop signal in the course of a run written to a file: the run ends as the signal ends it, and
// the file holds whole lines, the log of the same run so far; no file in the making is left.
TEST_P(Entry, AStopSignalLeavesTheLinesLoggedSoFarOnDisk) {
    const Program& program = GetParam();
    const Outcome reference = run_(Joined({"--headless", "--seed", "4"}, program.shortRun));
    ASSERT_EQ(reference.status, 0) << reference.err;
    std::vector<std::string> expected = Lines(reference.out);
    expected.pop_back();  // "Normal End of Job"

    struct Case {
        int signal;
        std::vector<std::string> files;
    };
    for (const Case& c : {Case{SIGTERM, {}}, Case{SIGINT, {"--stats", "stats.csv"}},
                          Case{SIGHUP, {"--picture", "p.png", "--stats", "stats.csv"}}}) {
        auto invocation =
            run_.For(Joined(Joined({"--headless", "--seed", "4"}, program.longRun), c.files));
        invocation.outputFile = run_.Folder() / "log.txt";
        StartedProgram started(invocation);
        const std::string first =
            common::testing::WaitForLine(invocation.outputFile, std::chrono::minutes(1));
        ASSERT_NE(first.find('\n'), std::string::npos) << "no line after a minute";
        started.Signal(c.signal);
        const Outcome outcome = started.Wait();
        EXPECT_EQ(outcome.status, 128 + c.signal) << c.signal << ": " << outcome.err;

        const std::string logged = ReadFile(invocation.outputFile);
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged.back(), '\n') << c.signal << ": a line cut short";
        const std::vector<std::string> lines = Lines(logged);
        for (std::size_t i = 0; i < std::min(lines.size(), expected.size()); ++i)
            EXPECT_EQ(lines[i], expected[i]) << c.signal << ", line " << i + 1;
        EXPECT_EQ(run_.Folder().Entries(), std::vector<std::string>{"log.txt"}) << c.signal;
        std::filesystem::remove(invocation.outputFile);
    }
}

// Without --seed the clock picks a seed below 2^53, which one line on standard error names and
// the record keeps; --seed with it repeats the run byte for byte.
TEST_P(Entry, ARunWithoutASeedNamesItsSeedAndTheSeedRepeatsIt) {
    const Program& program = GetParam();
    const Outcome picked = run_(Joined({"--headless", "--stats", "picked.csv"}, program.shortRun));
    ASSERT_EQ(picked.status, 0) << picked.err;
    std::smatch said;
    ASSERT_TRUE(std::regex_match(
        picked.err, said,
        std::regex(std::string(program.name) + ": seed ([0-9]+) \\(repeat with --seed \\1\\)\n")))
        << picked.err;
    const std::uint64_t seed = std::stoull(said[1]);
    EXPECT_LT(seed, std::uint64_t{1} << 53);
    EXPECT_EQ(Json(run_.Folder() / "picked.csv.json")["seed"], seed);

    const Outcome repeated = run_(
        Joined({"--headless", "--seed", said[1], "--stats", "repeated.csv"}, program.shortRun));
    ASSERT_EQ(repeated.status, 0) << repeated.err;
    EXPECT_EQ(repeated.err, "");
    EXPECT_EQ(repeated.out, picked.out);
    EXPECT_EQ(ReadFile(run_.Folder() / "repeated.csv"), ReadFile(run_.Folder() / "picked.csv"));

    // Two runs started alike take seeds of their own.
    const Outcome other = run_(Joined({"--headless"}, program.shortRun));
    EXPECT_NE(other.err, picked.err);
}

// Standard output that takes nothing (a full device): one line on standard error and status 1,
// whatever was to be written.
TEST_P(Entry, StandardOutputThatCannotBeWrittenIsOneLineAndStatusOne) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"},
          {"--version"},
          {"--sweep", "--help"},
          {"--summarize", "--help"},
          {"--sweep", "--seed", "1", "--dry-run", "--out", "s.csv"},
          {"--headless", "--seed", "1"}}) {
        auto invocation = run_.For(args);
        invocation.outputFile = "/dev/full";
        const Outcome outcome = common::testing::RunProgram(invocation);
        const std::string named = args[0] + " " + args.back();
        EXPECT_EQ(outcome.status, 1) << named;
        EXPECT_TRUE(
            std::regex_match(outcome.err, std::regex(std::string(GetParam().name) + ": [^\n]*\n")))
            << named << ": " << outcome.err;
    }
}

// A seed from 2^53 on goes into a run's record as its text, a smaller one as a number.
TEST_P(Entry, ASeedFromTwoToTheFiftyThreeOnIsRecordedAsText) {
    struct Case {
        const char* seed;
        nlohmann::json recorded;
    };
    for (const Case& c : {Case{"9007199254740991", 9007199254740991ULL},
                          Case{"9007199254740992", "9007199254740992"},
                          Case{"18446744073709551615", "18446744073709551615"}}) {
        const Outcome outcome =
            run_(Joined({"--headless", "--seed", c.seed, "--stats", "s.csv", "--overwrite"},
                        GetParam().shortRun));
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(Json(run_.Folder() / "s.csv.json")["seed"], c.recorded) << c.seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, Entry, testing::ValuesIn(kPrograms), NameOf);

// A sweep whose seed is 2^64 - 1: its record holds the seed as text, and a resume of the cut
// file, which takes the seed from the record, finishes it as the whole sweep wrote it.
TEST(EntrySweep, ASweepWithASeedAsTextResumes) {
    const ProgramRunner run(NORMGRID_PROGRAM);
    const Outcome whole = run({"--sweep", "--vary", "rounds=1,2", "--replicates", "2", "--seed",
                               "18446744073709551615", "--out", "s.csv"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    const nlohmann::json record = Json(run.Folder() / "s.csv.json");
    EXPECT_EQ(record["sweep"]["seed"], "18446744073709551615");
    const std::string table = ReadFile(run.Folder() / "s.csv");
    const std::vector<std::string> lines = Lines(table);
    ASSERT_GT(lines.size(), 3u);
    std::filesystem::rename(run.Folder() / "s.csv", run.Folder() / "full.csv");
    std::filesystem::copy_file(run.Folder() / "s.csv.json", run.Folder() / "full.csv.json");
    std::ofstream(run.Folder() / "s.csv", std::ios::binary) << lines[0] << '\n' << lines[1] << '\n';
    const Outcome resumed = run({"--sweep", "--resume", "s.csv"});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(ReadFile(run.Folder() / "s.csv"), table);
}

// Under an address space too small for a world of the largest size, the run that needs one ends
// with one line saying so and status 1, and leaves no file in the making; the same limit runs a
// small world. (The limit is the smallest that the small run needs, found by halving.)
TEST(EntryMemory, AWorldTooLargeForTheMemoryIsOneLineAndStatusOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#else
    for (const Program& program : {kPrograms[0], kPrograms[1]}) {
        const ProgramRunner run(program.path);
        const auto runsUnder = [&](std::uint64_t limit, const std::vector<std::string>& args) {
            auto invocation = run.For(args);
            invocation.addressSpaceLimit = limit;
            return common::testing::RunProgram(invocation);
        };
        const std::vector<std::string> small = {"--headless", "--seed",   "1", "--size",
                                                "10",         "--rounds", "1"};
        std::uint64_t fails = 1 << 20, runs = std::uint64_t{64} << 30;
        ASSERT_EQ(runsUnder(runs, small).status, 0) << program.name;
        while (runs - fails > (std::uint64_t{2} << 20)) {
            const std::uint64_t middle = fails + (runs - fails) / 2;
            (runsUnder(middle, small).status == 0 ? runs : fails) = middle;
        }
        for (const std::vector<std::string>& files : {std::vector<std::string>{},
                                                      {"--stats", "s.csv", "--picture", "p.png"},
                                                      {"--movie", "m.mp4", "--stats", "s.csv"}}) {
            const Outcome outcome = runsUnder(
                runs,
                Joined({"--headless", "--seed", "1", "--size", "2000", "--rounds", "1"}, files));
            EXPECT_TRUE(outcome.status == 1 || outcome.status == 2)
                << program.name << ": " << outcome.status;
            EXPECT_TRUE(
                std::regex_match(outcome.err, std::regex(std::string(program.name) + ": [^\n]*\n")))
                << outcome.err;
            if (files.empty()) {
                EXPECT_EQ(outcome.status, 1);
                EXPECT_NE(outcome.err.find("not enough memory"), std::string::npos) << outcome.err;
            }
            EXPECT_TRUE(run.Folder().Entries().empty()) << program.name << ' ' << files.size();
        }
    }
#endif
}

}  // namespace
