#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

/// Appends `value` as a CSV table writes it: as it is.
void AppendInteger(std::string& out, std::int64_t value);
/// Appends `value` as a CSV table writes it: in fixed notation with six decimals and '.' as the
/// separator, whatever the global locale.
void AppendReal(std::string& out, double value);

/// One line of a CSV table, built field by field: integers as they are, reals in fixed notation
/// with six decimals and '.' as the separator, whatever the global locale, and empty fields for
/// values that are not there.
class CsvLine {
  public:
    CsvLine& Integer(std::int64_t value);
    CsvLine& Real(double value);
    CsvLine& Integer(std::optional<std::int64_t> value) {
        return value ? Integer(*value) : Empty();
    }
    CsvLine& Real(std::optional<double> value) { return value ? Real(*value) : Empty(); }
    CsvLine& Empty();

    /// The fields so far, separated by commas, without a line end.
    std::string_view Text() const { return text_; }
    /// Appends the line and its line end ('\n') to `out`.
    void AppendTo(std::string& out) const {
        out += text_;
        out += '\n';
    }

  private:
    void Separate();

    std::string text_;
    bool first_ = true;
};

/// The fields of one CSV line (no line end), unquoting quoted fields ("a ""b""" is a "b").
std::vector<std::string> SplitCsvLine(std::string_view line);

/// How many fields one CSV line holds (a quoted field may hold commas).
std::size_t CsvFieldCount(std::string_view line);

}  // namespace common
