/*
 * Checks what a LogLine holds after chained appends: text is cut at 50 characters, integers are
 * plain decimal, and reals get four rounded decimals with the separator of the global locale at
 * that moment.
 */
#include "log_line.h"

#include <gtest/gtest.h>

#include <limits>
#include <locale>
#include <string>

namespace common {
namespace {

TEST(LogLine, CutsEachPieceAtTheFiftiethCharacter) {
    LogLine line;
    // 45 and 9 characters make 54, so only bcdef fits; the full line then takes neither k nor 7.
    line.Append(std::string(45, 'a')).Append("bcdefghij").Append("k").Append(std::int64_t{7});
    EXPECT_EQ(line.Text(), std::string(45, 'a') + "bcdef");
}

TEST(LogLine, WritesIntegersInPlainDecimal) {
    LogLine line;
    line.Append(std::int64_t{0}).Append(" ").Append(std::int64_t{-36}).Append(" ");
    line.Append(std::int64_t{123456});
    EXPECT_EQ(line.Text(), "0 -36 123456");
}

TEST(LogLine, WritesRealsWithFourRoundedDecimals) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case c : {Case{0.0, "0.0000"}, Case{1.38629436, "1.3863"}, Case{0.12344, "0.1234"},
                         Case{6.93147, "6.9315"}, Case{2.5, "2.5000"}}) {
        EXPECT_EQ(LogLine().AppendFixed4(c.value).Text(), c.text) << c.value;
    }
}

/// A locale whose decimal separator is a comma, as in many users' locales.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(LogLine, UsesTheDecimalSeparatorOfTheGlobalLocale) {
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Copied into a string, because the LogLine is a temporary that ends with this statement.
    const std::string text(LogLine().AppendFixed4(1.38629436).Text());
    // Restored before the check, so that later tests run under the old locale.
    std::locale::global(previous);
    EXPECT_EQ(text, "1,3863");
}

}  // namespace
}  // namespace common
