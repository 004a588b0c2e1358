#include "recorded_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "headless_run.h"
#include "measures.h"
#include "testing/headless_checks.h"

namespace walkflow {
namespace {

// The entry for a sweep appends the rows that --stats writes for the same seeded run, without
// the header and without a log.
TEST(AppendRunMeasures, AppendsTheRowsOfTheStatsTable) {
    const std::string rows = common::testing::ExpectAppendsTheStatsRows<HeadlessOptions>(
        Choices{.steps = 50, .crowdSize = 50, .crowdForm = CrowdForm::Cycle}, 31,
        kMeasures.Header());
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 51);
}

}  // namespace
}  // namespace walkflow
