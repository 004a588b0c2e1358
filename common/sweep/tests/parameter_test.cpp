#include "tables/parameter.h"

#include <gtest/gtest.h>

#include "sweep/sweep_plan.h"

namespace common::experiment {
namespace {

const Parameter kShape = Parameter::Choice("shape", {"square", "hex"}, "square");
const Parameter kNoisy = Parameter::Switch("noisy", false);
const Parameter kSteps = Parameter::Integer("steps", 1, 100000, 50);
const Parameter kRate = Parameter::Real("rate", 0, 1, 0.2);

struct ValueCase {
    const Parameter* parameter;
    const char* text;
    const char* canonical;  // nullptr: refused
};

class ParameterValue : public ::testing::TestWithParam<ValueCase> {};

// The file writes a value one way, whatever way it was typed, and refuses values out of range.
TEST_P(ParameterValue, IsWrittenOneWayOrRefused) {
    const auto& c = GetParam();
    std::string error;
    const auto canonical = c.parameter->Canonical(c.text, error);
    if (c.canonical) {
        ASSERT_TRUE(canonical) << error;
        EXPECT_EQ(*canonical, c.canonical);
    } else {
        EXPECT_FALSE(canonical);
        EXPECT_NE(error.find(c.parameter->Allowed()), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ParameterValue,
    ::testing::Values(ValueCase{&kShape, "hex", "hex"}, ValueCase{&kShape, "Hex", nullptr},
                      ValueCase{&kNoisy, "on", "on"}, ValueCase{&kNoisy, "yes", nullptr},
                      ValueCase{&kSteps, "007", "7"}, ValueCase{&kSteps, "100000", "100000"},
                      ValueCase{&kSteps, "0", nullptr}, ValueCase{&kSteps, "100001", nullptr},
                      ValueCase{&kSteps, "2.5", nullptr}, ValueCase{&kRate, "0.50", "0.5"},
                      ValueCase{&kRate, "1e-1", "0.1"}, ValueCase{&kRate, "-0", "0"},
                      ValueCase{&kRate, "1", "1"}, ValueCase{&kRate, "1.0001", nullptr},
                      ValueCase{&kRate, "nan", nullptr}, ValueCase{&kRate, "0.3x", nullptr}));

TEST(Settings, ReadValuesByNameAndKind) {
    const std::vector<Parameter> parameters{kShape, kNoisy, kSteps, kRate};
    const Settings settings(parameters, {"hex", "on", "12", "0.25"});
    EXPECT_EQ(settings.Item("shape"), 1);
    EXPECT_TRUE(settings.On("noisy"));
    EXPECT_EQ(settings.Integer("steps"), 12);
    EXPECT_EQ(settings.Real("rate"), 0.25);
}

// The documented derivation: run i's seed is the top 53 bits of the (i + 1)-th output of
// SplitMix64 from the seed, so every run seed reads back exactly as a double.
TEST(RunSeed, IsSplitMix64OfTheSweepSeedBelow2To53) {
    EXPECT_EQ(RunSeed(0, 0), 0xE220A8397B1DCDAFULL >> 11);
    EXPECT_EQ(RunSeed(0, 1), 0x6E789E6AA1B965F4ULL >> 11);
    for (const std::uint64_t sweepSeed : {0ULL, 7ULL, 18446744073709551615ULL})
        for (std::uint64_t run = 0; run < 1000; ++run) {
            const std::uint64_t seed = RunSeed(sweepSeed, run);
            ASSERT_LT(seed, kChosenSeedLimit);
            ASSERT_EQ(static_cast<std::uint64_t>(static_cast<double>(seed)), seed);
        }
    EXPECT_EQ(RunSeed(1234567, 1), RunSeed(1234567 + 0x9E3779B97F4A7C15ULL, 0));
}

TEST(ShardBlock, SplitsRunsIntoContiguousBlocksThatCoverThemAll) {
    for (const std::uint64_t shards : {1, 3, 7, 12}) {
        std::uint64_t next = 0;
        for (std::uint64_t k = 0; k < shards; ++k) {
            const RunBlock block = ShardBlock(10, k, shards);
            EXPECT_EQ(block.first, next);
            EXPECT_LE(block.end - block.first, 10 / shards + 1);
            next = block.end;
        }
        EXPECT_EQ(next, 10u);
    }
}

}  // namespace
}  // namespace common::experiment
