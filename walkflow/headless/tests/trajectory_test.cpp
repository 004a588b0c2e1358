#include "trajectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "headless_run.h"
#include "headless_view.h"
#include "testing/subprocess.h"

namespace walkflow {
namespace {

TEST(TrajectoryWriter, WritesTheHeaderThenOneRowPerWalkerAtEachStep) {
    World world;
    world.crowdSize = 2;
    world.walkerTable[1][1] = {100.5, -12.25};
    // The values are picked for rounding to three decimals: 200.00049 goes down to 200.000,
    // 299.9996 carries up to 300.000, and the whole number 3 still gets its zeros.
    world.walkerTable[1][2] = {200.00049, 3};
    world.walkerTable[2][1] = {-999.999, -999.999};
    world.walkerTable[2][2] = {299.9996, 594.1234};
    world.walkerTable[1][3] = {1, 1};  // beyond the crowd size: never written
    RunState run;
    // Crowd 2, walker 1 alone is marked, so the last column must follow the flag of that very
    // walker.
    run.finished[2][1] = true;
    std::ostringstream out;
    TrajectoryWriter writer(out);

    writer.WriteStep(run, world);
    // Only the counter changes, so the second block must repeat the first with step 1, and without
    // a second header.
    run.stepCounter = 1;
    writer.WriteStep(run, world);
    EXPECT_EQ(out.str(),
              "step,crowd,walker,x,y,finished\n"
              "0,1,1,100.500,-12.250,0\n"
              "0,1,2,200.000,3.000,0\n"
              "0,2,1,-999.999,-999.999,1\n"
              "0,2,2,300.000,594.123,0\n"
              "1,1,1,100.500,-12.250,0\n"
              "1,1,2,200.000,3.000,0\n"
              "1,2,1,-999.999,-999.999,1\n"
              "1,2,2,300.000,594.123,0\n");
}

class HeadlessRun : public ::testing::Test {
  protected:
    std::filesystem::path Path(const std::string& name) const { return folder_ / name; }
    // Binary mode keeps the bytes as written, so that comparing two files compares their exact
    // content.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A short one-shot run: 50 steps, 50 x 2 walkers.
    static HeadlessOptions Short(const std::filesystem::path& path) {
        HeadlessOptions options;
        options.choices = {.steps = 50, .crowdSize = 50, .crowdForm = CrowdForm::OneShot};
        options.trajectoryPath = path.string();
        return options;
    }
    // Empties both streams first, so that after several runs in one test they hold the output of
    // the latest only. The status is that of RunHeadless.
    int Run(const HeadlessOptions& options, std::uint64_t seed) {
        log.str("");
        err.str("");
        common::RandomSource random(seed);
        return RunHeadless(options, random, log, err);
    }
    std::ostringstream log, err;
    common::testing::TempFolder folder_;
};

// Splits without any quoting rules. An empty cell at the end of a line would be dropped, which the
// check for six fields would notice.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

TEST_F(HeadlessRun, TrajectoryHoldsEveryWalkerAtEveryStep) {
    const auto path = Path("t.csv");
    ASSERT_EQ(Run(Short(path), 3), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(log.str(),
              "Job Start\n  Initialize Start\n    GetInitialPosition End\n  Initialize End\n"
              "  Walking Start\n  Walking End\nNormal End of Job\n");

    const auto rows = Rows(Read(path));
    // One header, then steps 0 to 50, which makes 51 blocks of 50 x 2 walkers: 5101 rows.
    ASSERT_EQ(rows.size(), 1u + 51u * 100u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"step", "crowd", "walker", "x", "y", "finished"}));
    std::vector<bool> finished(101, false);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto& row = rows[i];
        ASSERT_EQ(row.size(), 6u) << i;
        // Position within a step's block, from 0 to 99. Row 151, for example, gives (151 - 1) /
        // 100 = step 1 and k = 50, which is crowd 2, walker 1.
        const std::size_t k = (i - 1) % 100;
        EXPECT_EQ(row[0], std::to_string((i - 1) / 100));
        EXPECT_EQ(row[1], k < 50 ? "1" : "2");
        EXPECT_EQ(row[2], std::to_string(k % 50 + 1));
        // The point and three decimals make four characters: in "100.500" the size is 7 and the
        // point is at 3.
        for (const auto& position : {row[3], row[4]})
            EXPECT_EQ(position.size() - position.find('.'), 4u) << position;
        ASSERT_TRUE(row[5] == "0" || row[5] == "1");
        // Compares with the same walker's row one step earlier, so the flag may go from 0 to 1 but
        // not back.
        if (finished[k]) {
            EXPECT_EQ(row[5], "1") << "finishing is final";
        }
        finished[k] = row[5] == "1";
        if (finished[k]) {
            // A finished walker's x and y must both be -999.999; joining the texts checks the two
            // at once.
            EXPECT_EQ(row[3] + row[4], "-999.999-999.999");
        }
    }
}

TEST_F(HeadlessRun, SameSeedSameTrajectoryOtherSeedAnother) {
    ASSERT_EQ(Run(Short(Path("a.csv")), 7), 0);
    ASSERT_EQ(Run(Short(Path("b.csv")), 7), 0);
    ASSERT_EQ(Run(Short(Path("c.csv")), 8), 0);
    EXPECT_EQ(Read(Path("a.csv")), Read(Path("b.csv")));
    // Without this, a run that ignored its seed would pass the comparison above.
    EXPECT_NE(Read(Path("a.csv")), Read(Path("c.csv")));
}

TEST_F(HeadlessRun, PathThatCannotBeOpenedStopsBeforeTheRun) {
    // Two ways to fail at opening: the path is a folder, or its parent folder does not exist.
    for (const auto& path : {folder_.Path(), Path("missing") / "t.csv"}) {
        EXPECT_EQ(Run(Short(path), 1), 2) << path;
        EXPECT_EQ(log.str(), "") << "nothing ran";
        EXPECT_NE(err.str().find(path.string()), std::string::npos) << err.str();
        // The first line end is also the last character, so the error is exactly one line.
        EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
    }
}

TEST_F(HeadlessRun, FailedWriteIsReported) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    EXPECT_EQ(Run(Short("/dev/full"), 1), common::kOutputWriteError);
    EXPECT_NE(err.str().find("/dev/full"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
}

}  // namespace
}  // namespace walkflow
