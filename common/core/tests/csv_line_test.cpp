#include "core/csv_line.h"

#include <gtest/gtest.h>

#include <locale>
#include <optional>
#include <string>

namespace {

/// A global locale that writes numbers with ',' as the decimal separator, for the length of
/// a test.
class CommaLocale {
  public:
    CommaLocale()
        : previous_(std::locale::global(std::locale(std::locale::classic(), new Comma))) {}
    ~CommaLocale() { std::locale::global(previous_); }

  private:
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    std::locale previous_;
};

TEST(CsvLine, WritesIntegersRealsWithSixDecimalsAndEmptyFields) {
    const CommaLocale comma;
    common::CsvLine line;
    line.Integer(12345).Real(0.5).Real(1.0 / 3.0).Empty().Integer(std::nullopt).Real(2e6);
    line.Real(std::optional<double>(1.2345678)).Integer(std::optional<std::int64_t>(-7));
    EXPECT_EQ(line.Text(), "12345,0.500000,0.333333,,,2000000.000000,1.234568,-7");
    std::string out = "a\n";
    line.AppendTo(out);
    EXPECT_EQ(out, "a\n12345,0.500000,0.333333,,,2000000.000000,1.234568,-7\n");
}

TEST(CsvLine, EmptyFieldAtEitherEnd) {
    EXPECT_EQ(common::CsvLine().Empty().Integer(0).Empty().Text(), ",0,");
    EXPECT_EQ(common::CsvLine().Text(), "");
}

}  // namespace
