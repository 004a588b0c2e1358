#include "recorded_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "headless_run.h"
#include "measures.h"
#include "testing/headless_checks.h"

namespace normgrid {
namespace {

// The entry for a sweep appends the rows that --stats writes for the same seeded run, without
// the header and without a log.
TEST(AppendRunMeasures, AppendsTheRowsOfTheStatsTable) {
    const std::string rows = common::testing::ExpectAppendsTheStatsRows<HeadlessOptions>(
        Choices{.rounds = 50, .dimSize = 4, .mutation = true, .punishment = true}, 31,
        kMeasures.Header());
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 51);
}

}  // namespace
}  // namespace normgrid
