#include "recorded_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "headless_run.h"
#include "measures.h"

namespace normgrid {
namespace {

// The entry for a sweep appends the rows that --stats writes for the same seeded run, without
// the header and without a log.
TEST(AppendRunMeasures, AppendsTheRowsOfTheStatsTable) {
    HeadlessOptions options;
    options.choices = {.rounds = 50, .dimSize = 4, .mutation = true, .punishment = true};
    const auto path = std::filesystem::path(::testing::TempDir()) /
                      ("normgrid_sweep_" + std::to_string(::getpid()) + ".csv");
    options.outputs.stats = path.string();
    common::RandomSource random;
    random.Pin(31);
    std::ostringstream log;
    std::ostringstream err;
    ASSERT_EQ(RunHeadless(options, random, log, err), 0) << err.str();
    std::ifstream in(path);
    const std::string table{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);

    std::string rows = "earlier rows\n";
    AppendRunMeasures(options.choices, 31, rows);
    EXPECT_EQ(rows, "earlier rows\n" + table.substr(kMeasuresHeader.size() + 1));
    EXPECT_EQ(table.substr(0, kMeasuresHeader.size() + 1), std::string(kMeasuresHeader) + "\n");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 1 + 51);
}

}  // namespace
}  // namespace normgrid
