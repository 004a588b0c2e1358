#pragma once
// The fixture of a program's tests (add_program_tests in CMake): `run_` runs the built program
// in a fresh folder of the test's own, without a display and in the "C" locale.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "testing/subprocess.h"

namespace common::testing {

/// What a sweep's table holds of one run: its seed and its stats rows, each ending in '\n'.
struct SweptRun {
    std::string seed;
    std::string rows;
};

class ProgramTest : public ::testing::Test {
  protected:
    ProgramRunner run_{PROGRAM_UNDER_TEST};

    /// Runs `--headless --seed 5` followed by each case's options; each must run to its end.
    void ExpectEachRunsToItsEnd(const std::vector<std::vector<std::string>>& cases) {
        for (const auto& options : cases) {
            std::vector<std::string> args = {"--headless", "--seed", "5"};
            args.insert(args.end(), options.begin(), options.end());
            const auto result = run_(args);
            std::string named;
            for (const auto& option : options) named += option + " ";
            EXPECT_EQ(result.status, 0) << named << result.err;
            EXPECT_EQ(Lines(result.out).back(), "Normal End of Job") << named;
        }
    }

    /// The rows below the header that `--stats` writes for a run with `args`.
    std::string StatsRows(std::vector<std::string> args) {
        args.insert(args.end(), {"--stats", "stats.csv", "--overwrite"});
        const auto result = run_(args);
        EXPECT_EQ(result.status, 0) << result.err;
        const std::string stats = ReadFile(run_.Folder() / "stats.csv");
        return stats.substr(stats.find('\n') + 1);
    }

    /// Run `run` of a sweep's table whose rows hold `parameters` parameter columns after the
    /// run, the replicate and the seed.
    static SweptRun SweptRunOf(const std::string& table, int run, std::size_t parameters) {
        SweptRun swept;
        const std::string head = std::to_string(run) + ",";
        for (const std::string& line : Lines(table)) {
            if (!line.starts_with(head)) continue;
            const std::size_t seedStart = line.find(',', head.size()) + 1;
            swept.seed = line.substr(seedStart, line.find(',', seedStart) - seedStart);
            std::size_t statsStart = 0;
            for (std::size_t i = 0; i < 3 + parameters; ++i)
                statsStart = line.find(',', statsStart) + 1;
            swept.rows += line.substr(statsStart) + "\n";
        }
        return swept;
    }
};

}  // namespace common::testing
