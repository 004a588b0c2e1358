#include <gtest/gtest.h>

#include "tables/parameter.h"

namespace common::experiment {
namespace {

const Parameter kSize = Parameter::Integer("size", 1, 100, 10);
const Parameter kMinimum = Parameter::Real("minimum", 0, 1, 0.5);
const Parameter kShape = Parameter::Choice("shape", {"square", "hex"}, "square");

struct ListCase {
    const Parameter* parameter;
    const char* list;
    std::vector<std::string> values;  // empty: refused
    const char* says = "";            // a part of the refusal
};

class ValueList : public ::testing::TestWithParam<ListCase> {};

TEST_P(ValueList, ExpandsRangesAndRefusesRepeats) {
    const auto& c = GetParam();
    std::string error;
    const auto values = c.parameter->ValueList(c.list, error);
    if (!c.values.empty()) {
        ASSERT_TRUE(values) << error;
        EXPECT_EQ(*values, c.values);
    } else {
        EXPECT_FALSE(values) << c.list;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ValueList,
    ::testing::Values(
        ListCase{&kMinimum, "0.25:0.75:0.25", {"0.25", "0.5", "0.75"}},
        ListCase{&kMinimum, "0.1:0.3:0.1,0.5", {"0.1", "0.2", "0.3", "0.5"}},
        ListCase{&kMinimum,
                 "0:1:0.1",
                 {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
        ListCase{&kMinimum, "0.7:0.3:-0.2", {"0.7", "0.5", "0.3"}},
        ListCase{&kMinimum, "0.1:0.35:0.1", {"0.1", "0.2", "0.3"}},
        ListCase{&kSize, "2:10:4,50", {"2", "6", "10", "50"}},
        ListCase{&kSize, "10:1:-3", {"10", "7", "4", "1"}},
        ListCase{&kShape, "hex,square", {"hex", "square"}},
        ListCase{&kMinimum, "0.5,0.50,.5", {}, "0.5 is given twice ('0.5' and '0.50')"},
        ListCase{&kMinimum, "0.1:0.3:0.1,0.2", {}, "0.2 is given twice"},
        ListCase{&kShape, "hex,hex", {}, "hex is given twice"},
        ListCase{&kMinimum, "0.5:0.1:0.1", {}, "STEP must lead"},
        ListCase{&kMinimum, "0.1:0.5:0", {}, "STEP must lead"},
        ListCase{&kMinimum, "0.1:0.5", {}, "START:STOP:STEP"},
        ListCase{&kMinimum, "0.5:1.5:0.5", {}, "a number from 0 to 1"},
        ListCase{&kSize, "1:10:0.5", {}, "whole numbers"},
        ListCase{&kSize, "1:100000000:1", {}, "more than"},
        ListCase{&kMinimum, "0:1:1e-9", {}, "more than"},
        ListCase{&kMinimum, "0.1,,0.2", {}, "an empty value"},
        ListCase{&kShape, "a:b:c", {}, "one of square, hex"}));

}  // namespace
}  // namespace common::experiment
