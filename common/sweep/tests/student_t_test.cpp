#include "sweep/student_t.h"

#include <gtest/gtest.h>

namespace {

struct Quantile {
    double df;
    double t975;  // the published two-sided 95 % critical value
};

const Quantile kTable[] = {{1, 12.706204736},  {2, 4.302652730},  {3, 3.182446305},
                           {4, 2.776445105},   {5, 2.570581836},  {9, 2.262157163},
                           {10, 2.228138852},  {29, 2.045229642}, {30, 2.042272456},
                           {100, 1.983971519}, {1e7, 1.959964}};

TEST(StudentT, QuantileMatchesTheTables) {
    for (const auto& row : kTable) {
        EXPECT_NEAR(common::StudentTQuantile(0.975, row.df), row.t975, 1e-6) << "df " << row.df;
        EXPECT_NEAR(common::StudentTQuantile(0.025, row.df), -row.t975, 1e-6) << "df " << row.df;
    }
}

TEST(StudentT, CdfOfTheQuantileGivesBackTheProbability) {
    for (const double df : {1.0, 3.0, 17.0, 250.0})
        for (const double p : {0.6, 0.9, 0.975, 0.999})
            EXPECT_NEAR(common::StudentTCdf(common::StudentTQuantile(p, df), df), p, 1e-12);
    EXPECT_DOUBLE_EQ(common::StudentTCdf(0, 5), 0.5);
}

}  // namespace
